import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cases import CASES  # noqa: E402
from octave_ref import run_octave  # noqa: E402


@pytest.fixture(scope="session")
def octave_folder(tmp_path_factory):
    """octave-cli's current folder for the reference run (mfk calls leave check.txt there)."""
    return str(tmp_path_factory.mktemp("octave"))


@pytest.fixture(scope="session")
def octave_results(octave_folder):
    """What the Octave build printed and returned for every call of the table."""
    return run_octave(CASES, octave_folder)
