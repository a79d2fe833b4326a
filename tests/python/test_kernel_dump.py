"""halvor's kernel dump from Python: written whole and safely into the current folder, and a dump
that was asked for but cannot be written is warned about."""
import os
import subprocess
import sys
import textwrap
import threading
import warnings

import numpy as np
import pytest

import tfkit
from cases import XR


def _mfk(k):
    return (XR[:64], "mfk", 1, [0, 30 + k], [0.1, 0.2], [0.05, 0.1 + 0.01 * k])


def test_what_stands_at_check_txt_is_replaced(tmp_path):
    """A symbolic link, a file linked elsewhere or a FIFO at check.txt is replaced by the new
    dump; none is written through or opened (a FIFO would block the call for ever: the call runs
    in a process of its own with a time limit)."""
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(f"""
        import os, tfkit, sys
        sys.path.insert(0, {os.path.dirname(os.path.abspath(__file__))!r})
        from cases import XR
        os.chdir({str(tmp_path)!r})
        with open("target.txt", "w") as f:
            f.write("mine")
        expected = None
        for plant in (lambda: os.symlink("target.txt", "check.txt"), lambda: os.link("target.txt", "check.txt"),
                      lambda: os.mkfifo("check.txt")):
            if os.path.lexists("check.txt"):
                os.remove("check.txt")
            plant()
            tfkit.halvor(XR[:64], "mfk", 1, [0, 30], [0.1, 0.2], [0.05, 0.1], kernel_dump=True)
            st = os.lstat("check.txt")
            assert os.path.isfile("check.txt") and not os.path.islink("check.txt") and st.st_nlink == 1
            text = open("check.txt").read()
            assert expected is None or text == expected
            expected = text
        assert open("target.txt").read() == "mine"
        assert sorted(os.listdir(".")) == ["check.txt", "target.txt"]
    """)], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr[-2000:]


def test_concurrent_dumps_leave_one_whole_file(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    expected = []
    for k in range(8):
        tfkit.halvor(*_mfk(k), kernel_dump=True)
        expected.append((tmp_path / "check.txt").read_text())
    assert len(set(expected)) == 8
    for _ in range(10):
        start = threading.Barrier(8)

        def write(k):
            start.wait()
            tfkit.halvor(*_mfk(k), kernel_dump=True)

        threads = [threading.Thread(target=write, args=(k,)) for k in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        assert (tmp_path / "check.txt").read_text() in expected
        assert os.listdir(tmp_path) == ["check.txt"]


@pytest.mark.parametrize("where, reason", [("folder", "Is a directory"), ("/proc", None)])
def test_a_dump_that_cannot_be_written_is_warned_about(where, reason, tmp_path, monkeypatch):
    """A folder in the way, or a folder no file can be made in (whoever runs the suite): the
    result is the same, and one warning says so."""
    plain = tfkit.halvor(*_mfk(0))
    if where == "folder":
        monkeypatch.chdir(tmp_path)
        (tmp_path / "check.txt").mkdir()
    else:
        monkeypatch.chdir(where)
    with warnings.catch_warnings(record=True) as seen:
        warnings.simplefilter("always")
        out = tfkit.halvor(*_mfk(0), kernel_dump=True)
    assert out.tobytes() == plain.tobytes()
    assert len(seen) == 1 and seen[0].category is tfkit.TfkitWarning
    text = str(seen[0].message)
    assert text.startswith("The kernel dump check.txt could not be written (")
    if reason:
        assert reason in text
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        tfkit.halvor(*_mfk(0))  # without kernel_dump nothing is written and nothing said
