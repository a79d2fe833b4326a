"""The README's Python example runs as printed there, and prints what its comment says."""
import os
import re
import subprocess
import sys

import pytest

README = os.path.join(os.path.dirname(__file__), "..", "..", "README.md")


def test_the_readme_python_example_runs():
    pytest.importorskip("matplotlib")
    with open(README) as f:
        text = f.read()
    section = text[text.index("## Python quick start"):]
    code = re.search(r"```python\n(.*?)```", section, re.S).group(1)
    expected = re.search(r"print\(e\)\s+# (.*)", code).group(1).strip()
    env = dict(os.environ, MPLBACKEND="Agg")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env,
                          timeout=120)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == expected
