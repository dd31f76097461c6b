"""Where each generated file goes, relative to the generated include root."""

from .model import MODELS


def theme(desc):
    """objects/presentation/documents/application.om -> presentation/documents/application"""
    stem = desc.stem
    return stem[len("objects/"):] if stem.startswith("objects/") else stem


def host_header(desc):
    return f"host/om/{theme(desc)}.h"


def double_header(desc):
    return f"host/doubles/{theme(desc)}.h"


def double_source(desc):
    return f"host/doubles/{theme(desc)}.cpp"


def base_header(desc):
    return f"host/model_bases/{theme(desc)}.h"


def wrapper_header(desc):
    return f"objects/{theme(desc)}.h"


def wrapper_source(desc):
    return f"objects/{theme(desc)}.cpp"


def family_header(model):
    return f"objects/families/{model}_factories.h"


def family_source(model):
    return f"objects/families/{model}_factories.cpp"


FORWARD_HEADER = "host/om/forward.h"
ALL_INTERFACES_HEADER = "host/om/all.h"
INTERFACES_SOURCE = "host/om/interfaces.cpp"
ALL_DOUBLES_HEADER = "host/doubles/all.h"
ALL_BASES_HEADER = "host/model_bases/all.h"
ALL_WRAPPERS_HEADER = "objects/all_classes.h"
# The factories' bodies, which only the generated families instantiate.
FACTORY_DEFINITIONS_HEADER = "bridge/wrappers/wrap_factory_definitions.h"


def host_outputs(descriptions):
    """Files the interface and test-double targets build from, and the
    interfaces' not-implemented bases."""
    files = [FORWARD_HEADER, ALL_INTERFACES_HEADER, INTERFACES_SOURCE, ALL_DOUBLES_HEADER,
             ALL_BASES_HEADER]
    for d in descriptions:
        files += [host_header(d), double_header(d), double_source(d), base_header(d)]
    return files


def wrapper_outputs(descriptions):
    files = [ALL_WRAPPERS_HEADER]
    for model in MODELS:
        files += [family_header(model), family_source(model)]
    for d in descriptions:
        files += [wrapper_header(d), wrapper_source(d)]
    return files
