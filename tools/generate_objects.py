#!/usr/bin/env python3
"""Runs the object-model generator (tools/omgen) from a build."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from omgen.generate import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
