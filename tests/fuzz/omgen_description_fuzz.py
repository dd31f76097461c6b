"""Random-line fuzzing of the object-model description parser (tools/omgen).

    python3 omgen_description_fuzz.py --seconds N [--seed S] [--findings DIR] SEED_FILE...

Starts from the seed descriptions and changes them at random, a line or a
cell at a time: lines dropped, doubled, swapped or cut, cells and words
replaced with words of the seeds or with stray characters, random rows and
class lines added. Every text must either be parsed or be refused with a
DescriptionError whose message names the description and a line of it
("path:N: ...", N one of its lines), or the description alone when the text
lacks the model line or the column line. Any other exception, or a message
that names no line, stops the run: the text goes to the findings folder and
the exit status is 1.
"""

import argparse
import os
import random
import re
import sys
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from omgen.model import DescriptionError  # noqa: E402
from omgen.parser import parse_description  # noqa: E402

PATH = "fuzzed.om"
STRAY = ["|", ",", "[", "]", "=", "@", "+", "+out", "+result", "..", "{", "}", "<", ">", '"', "#", ":",
         "-", "/", "0", "-1", "99999999999999999999", "1.5e400", "nan", "none", "null", "missing", "via",
         "or null", "as UNKNOWN", "byref", "unpassed", "count", "get:", "\t", " ", "", "é", "\u2028",
         "\x00", "\\", "{11111111-0000-0000-0000-000000000001}", "x" * 120]
WHOLE_FILE_MESSAGES = ("no model line", "no column line")


def words_of(texts):
    words = set(STRAY)
    for text in texts:
        for line in text.splitlines():
            words.update(w for w in re.split(r"\s+", line) if w)
            words.update(c.strip() for c in line.split("|") if c.strip())
    return sorted(words)


def mutate(rng, text, words):
    lines = text.splitlines()
    for _ in range(rng.randint(1, 4)):
        choice = rng.randrange(8)
        at = rng.randrange(len(lines) + 1)
        if choice == 0 and lines:
            del lines[min(at, len(lines) - 1)]
        elif choice == 1 and lines:
            lines.insert(at, rng.choice(lines))
        elif choice == 2 and len(lines) > 1:
            i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
            lines[i], lines[j] = lines[j], lines[i]
        elif choice == 3 and lines:
            i = min(at, len(lines) - 1)
            lines[i] = lines[i][:rng.randrange(len(lines[i]) + 1)]
        elif choice == 4 and lines:
            # A word or cell of a line replaced.
            i = min(at, len(lines) - 1)
            parts = re.split(r"(\s+|\|)", lines[i])
            parts[rng.randrange(len(parts))] = rng.choice(words)
            lines[i] = "".join(parts)
        elif choice == 5:
            cells = [" ".join(rng.choice(words) for _ in range(rng.randint(0, 3))) for _ in range(rng.randint(1, 6))]
            lines.insert(at, "  " + " | ".join(cells))
        elif choice == 6:
            lines.insert(at, "class " + " ".join(rng.choice(words) for _ in range(rng.randint(0, 5))))
        elif lines:
            i = min(at, len(lines) - 1)
            pos = rng.randrange(len(lines[i]) + 1)
            lines[i] = lines[i][:pos] + rng.choice(words) + lines[i][pos:]
    return "\n".join(lines) + rng.choice(["", "\n", "\r\n", " ,", " |"])


def problem(text):
    """None when the parser parsed |text| or refused it properly."""
    try:
        parse_description(PATH, text)
        return None
    except DescriptionError as error:
        message = str(error)
        match = re.match(re.escape(PATH) + r":(\d+): ", message)
        if match:
            if 1 <= int(match.group(1)) <= len(text.splitlines()):
                return None
            return f"the refusal names line {match.group(1)}, which the text does not have: {message}"
        if message in (f"{PATH}: {m}" for m in WHOLE_FILE_MESSAGES):
            return None
        return f"the refusal names no line: {message}"
    except Exception:  # noqa: BLE001 - every other exception is a finding
        return "the parser failed:\n" + traceback.format_exc()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--findings", default=".")
    parser.add_argument("seeds", nargs="+")
    options = parser.parse_args()

    seed = options.seed if options.seed is not None else random.SystemRandom().randrange(1 << 32)
    rng = random.Random(seed)
    bases = [open(path, encoding="utf-8").read() for path in options.seeds]
    words = words_of(bases)
    end = time.monotonic() + options.seconds
    runs = 0
    while time.monotonic() < end:
        text = mutate(rng, rng.choice(bases), words)
        runs += 1
        found = problem(text)
        if found is None:
            continue
        os.makedirs(options.findings, exist_ok=True)
        kept = os.path.join(options.findings, f"omgen_description-{seed}-{runs}.om")
        with open(kept, "w", encoding="utf-8") as out:
            out.write(text)
        print(f"omgen_description (seed {seed}, input {runs}, kept in {kept}): {found}")
        return 1
    print(f"omgen_description (seed {seed}): {runs} inputs, no finding")
    return 0


if __name__ == "__main__":
    sys.exit(main())
