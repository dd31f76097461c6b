"""The value types a description names, and what each means in C++."""

from dataclasses import dataclass


@dataclass(frozen=True)
class ScalarType:
    token: str        # as written in a description
    vartype: str      # VARTYPE the argument check coerces to ('' = not coerced)
    host_type: str    # C++ type of a host parameter that takes the value
    field: str        # VARIANT member holding the coerced value
    record: str       # RecordedArg factory the test double uses


# Argument and value types. DISPATCH:X / UNKNOWN:X and VARIANT are handled
# beside these because they need more than a field read.
ARGUMENT_TYPES = {
    "I4": ScalarType("I4", "VT_I4", "LONG", "lVal", "Long"),
    "INT": ScalarType("INT", "VT_INT", "INT", "intVal", "Int"),
    "UI4": ScalarType("UI4", "VT_UI4", "ULONG", "ulVal", "ULong"),
    "R4": ScalarType("R4", "VT_R4", "float", "fltVal", "Float"),
    "R8": ScalarType("R8", "VT_R8", "double", "dblVal", "Double"),
    "BSTR": ScalarType("BSTR", "VT_BSTR", "BSTR", "bstrVal", "String"),
    "BOOL": ScalarType("BOOL", "VT_BOOL", "VARIANT_BOOL", "boolVal", "Bool"),
    "DISPATCH": ScalarType("DISPATCH", "VT_DISPATCH", "IDispatch*", "pdispVal", "Object"),
    "UNKNOWN": ScalarType("UNKNOWN", "VT_UNKNOWN", "IUnknown*", "punkVal", "Object"),
    "SAFEARRAY": ScalarType("SAFEARRAY", "VT_SAFEARRAY", "SAFEARRAY**", "parray", "Address"),
    "VARIANT": ScalarType("VARIANT", "", "VARIANT", "", "Variant"),
}


@dataclass(frozen=True)
class ResultType:
    token: str
    host_type: str    # C++ type of the local the host writes into
    init: str | None  # its initial value (None: a VariantHolder, empty from the start)
    store: str        # helper that moves it into the result VARIANT
    write: str        # HostReply method the test double writes it with


RESULT_TYPES = {
    "I4": ResultType("I4", "LONG", "0", "StoreLong", "WriteLong"),
    "UI4": ResultType("UI4", "ULONG", "0", "StoreULong", "WriteULong"),
    "R4": ResultType("R4", "float", "0", "StoreDouble", "WriteFloat"),
    "R8": ResultType("R8", "double", "0", "StoreDouble", "WriteDouble"),
    "BSTR": ResultType("BSTR", "BSTR", "nullptr", "StoreString", "WriteString"),
    "BOOL": ResultType("BOOL", "VARIANT_BOOL", "0", "StoreBool", "WriteBool"),
    "VARIANT": ResultType("VARIANT", "VARIANT", None, "StoreVariant", "WriteVariant"),
    "UNKNOWN": ResultType("UNKNOWN", "IUnknown*", "nullptr", "StoreUnknown", "WriteObject"),
    "DISPATCH": ResultType("DISPATCH", "IDispatch*", "nullptr", "StoreDispatch", "WriteObject"),
}

# Out-parameters the host writes but nobody reads (+out T).
SCRATCH_TYPES = {k: RESULT_TYPES[k] for k in ("I4", "UI4", "R4", "R8", "BSTR", "BOOL", "VARIANT")}

INTEGER_TYPES = {"I4", "INT", "UI4"}
FLOAT_TYPES = {"R4", "R8"}
