"""The batch example on a two-worker LocalCluster: results equal the serial ones."""
import importlib.util
import os

from octave_ref import REPO


def load_example():
    path = os.path.join(REPO, "examples", "batch_dask.py")
    spec = importlib.util.spec_from_file_location("batch_dask", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def test_batch_on_local_cluster(capsys):
    example = load_example()
    assert example.main(["--count", "24", "--length", "256", "--workers", "2", "--chunk", "5"]) == 0
    out = capsys.readouterr().out
    assert "distributed results equal the serial ones" in out
    # The estimates follow the laws: tarsel's error is within its frequency grid.
    tarsel_error = float(out.split("tarsel ")[1].split(",")[0])
    assert tarsel_error < 0.01
