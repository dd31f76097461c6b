"""Judges the reports of a ThreadSanitizer run (scripts/test.sh --tsan).

    python3 tsan_reports.py SUPPRESSIONS REPORT_FILE...

The libraries below our code (V8, Qt, glib, fontconfig) are not built with
ThreadSanitizer: it sees their threads' frees, copies and locks but not what
orders them, and reports races inside them. SUPPRESSIONS (ThreadSanitizer's
format, "kind:pattern" lines) names those libraries' frames. A report is
accepted when one of its accesses has no frame of ours and a frame of the
report matches a suppression of its kind. A report whose accesses all have a
frame of ours is never accepted, whatever it matches: that is a race in our
code. Every report that is not accepted is printed, and the exit status is 1
when there is one.

ThreadSanitizer's own suppressions cannot be used for this: they match any
frame of any stack, and our code runs inside V8's and Qt's frames (script
callbacks, Qt's event dispatch), so a suppression of a library would hide
races of our code too.
"""

import fnmatch
import re
import sys

# Report kinds as ThreadSanitizer names them in suppressions.
KINDS = {
    "data race": "race",
    "heap-use-after-free": "race",
    "destroy of a locked mutex": "mutex",
    "lock-order-inversion (potential deadlock)": "deadlock",
    "signal-unsafe call inside of a signal": "signal",
    "signal handler spoils errno": "signal",
    "thread leak": "thread",
}

FRAME = re.compile(r"^\s*#\d+ (?P<function>.*?) (?P<file>\S+) \((?P<module>[^+)]+)(?:\+0x[0-9a-f]+)?\)\s*$")
ACCESS_HEAD = re.compile(r"^\s*(Previous |)(atomic |)(write|read|Write|Read|Atomic)")
SANITIZER_MODULES = ("libtsan.so",)


def is_ours(frame):
    """A frame of our binaries: the test programs and the bridge library,
    not a system library nor the sanitizer's run time."""
    module = frame["module"].rsplit("/", 1)[-1]
    if module.startswith(SANITIZER_MODULES):
        return False
    return not re.match(r"lib.*\.so", module) or module.startswith("libjspresapi")


def parse_reports(text):
    """Each report: its kind, its access stacks (None for a stack that could
    not be restored) and every frame of every stack."""
    reports = []
    for match in re.finditer(r"WARNING: ThreadSanitizer: (?P<kind>.*?) \(pid=\d+\)\n(?P<body>.*?)"
                             r"SUMMARY: ThreadSanitizer", text, re.S):
        accesses, frames = [], []
        for block in re.split(r"\n\s*\n", match.group("body")):
            lines = block.strip("\n").split("\n")
            stack = [m.groupdict() for m in map(FRAME.match, lines[1:]) if m]
            frames += stack
            if ACCESS_HEAD.match(lines[0]):
                restored = "[failed to restore the stack]" not in block
                accesses.append(stack if restored else None)
        reports.append({"kind": match.group("kind"), "accesses": accesses, "frames": frames,
                        "text": match.group(0)})
    return reports


def read_suppressions(path):
    entries = []
    for line in open(path, encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if line:
            kind, pattern = line.split(":", 1)
            entries.append((kind.strip(), pattern.strip()))
    return entries


def matches(pattern, frame):
    """ThreadSanitizer's rule: the pattern, with * for any text, within the
    function's, the file's or the module's name."""
    glob = pattern if pattern.startswith("^") else "*" + pattern
    glob = glob.lstrip("^")
    glob = glob[:-1] if glob.endswith("$") else glob + "*"
    return any(fnmatch.fnmatchcase(frame[key], glob) for key in ("function", "file", "module"))


def judge(report, suppressions):
    """None when the report is accepted, else why not."""
    accesses = report["accesses"]
    # An access whose stack is lost may have been ours.
    if accesses and all(stack is None or any(map(is_ours, stack)) for stack in accesses):
        return "every access has a frame of ours"
    kind = KINDS.get(report["kind"], report["kind"])
    for entry_kind, pattern in suppressions:
        if entry_kind == kind and any(matches(pattern, frame) for frame in report["frames"]):
            return None
    return "no suppression names a frame of it"


def main(arguments):
    suppressions = read_suppressions(arguments[0])
    accepted, refused = 0, 0
    for path in arguments[1:]:
        for report in parse_reports(open(path, encoding="utf-8", errors="replace").read()):
            why = judge(report, suppressions)
            if why is None:
                accepted += 1
                continue
            refused += 1
            print(f"{path}: {why}:\n{report['text']}\n")
    print(f"tsan: {accepted} report(s) inside the libraries, {refused} refused")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
