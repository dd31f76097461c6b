"""Command line: reads the descriptions and writes the generated files.

    python3 -m omgen.generate --source-root DIR --out DIR [--list] FILE.om...

Description paths are taken relative to the source root; the generated files
are named after them (see paths.py). A file whose text is unchanged is not
rewritten, so the build recompiles only what a description change touched.
--list prints the files a run would write, one a line, and writes nothing.
"""

import argparse
import os
import sys

from . import emit_bases, emit_doubles, emit_factories, emit_host, emit_wrappers, paths
from .model import DescriptionError
from .parser import parse_description
from .resolve import resolve


def load(source_root, files):
    descriptions = []
    for f in files:
        full = os.path.abspath(f)
        rel = os.path.relpath(full, os.path.abspath(source_root)).replace(os.sep, "/")
        with open(full, encoding="utf-8") as handle:
            descriptions.append(parse_description(rel, handle.read()))
    return descriptions


def generate(descriptions):
    """All generated files as {relative path: text}."""
    universe = resolve(descriptions)
    files = {}
    for emitter in (emit_host, emit_doubles, emit_bases, emit_wrappers, emit_factories):
        files.update(emitter.emit(universe))
    return files


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as handle:
            if handle.read() == text:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)


def main(argv=None):
    parser = argparse.ArgumentParser(description="object-model generator")
    parser.add_argument("--source-root", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("descriptions", nargs="+")
    options = parser.parse_args(argv)
    try:
        descriptions = load(options.source_root, options.descriptions)
        if options.list:
            for rel in paths.host_outputs(descriptions) + paths.wrapper_outputs(descriptions):
                print(rel)
            return 0
        files = generate(descriptions)
    except DescriptionError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    expected = set(paths.host_outputs(descriptions) + paths.wrapper_outputs(descriptions))
    assert expected == set(files), sorted(expected ^ set(files))
    for rel, text in files.items():
        write_if_changed(os.path.join(options.out, rel), text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
