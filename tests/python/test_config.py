"""tfkit.config: the settings read back, set for a block or until changed, kept apart between
threads and asyncio tasks, the environment as their default, and each call handing the values
it started with to the library."""
import asyncio
import contextvars
import os
import threading

import numpy as np
import pytest

import tfkit
from tfkit import _call
from cases import XR, XR1K, ZC

DEFAULTS = {"threads": 0, "block_columns": 0, "whole_matrix": False, "kernel_dump": False}
ENV = ("TFKIT_THREADS", "TFKIT_BLOCK_COLUMNS", "TFKIT_WHOLE_MATRIX")
MFK = (XR[:64], "mfk", 1, [0, 30], [0.1, 0.2], [0.05, 0.1])


@pytest.fixture(autouse=True)
def clean_settings(monkeypatch):
    """No switch from the environment, and whatever a test sets plainly is undone after it."""
    for name in ENV:
        monkeypatch.delenv(name, raising=False)
    before = tfkit.config()
    yield
    before.__exit__(None, None, None)


class Spy:
    """Records what each call hands to the extension, then makes the call."""

    def __init__(self, real):
        self.real = real
        self.calls = []

    def __call__(self, name, args, kernel_dump, threads, block_columns, whole_matrix):
        self.calls.append({"thread": threading.current_thread().name, "module": name,
                           "kernel_dump": kernel_dump, "threads": threads,
                           "block_columns": block_columns, "whole_matrix": whole_matrix})
        return self.real(name, args, kernel_dump, threads, block_columns, whole_matrix)

    def last(self, thread=None):
        calls = [c for c in self.calls if thread is None or c["thread"] == thread]
        return {k: v for k, v in calls[-1].items() if k in DEFAULTS}


@pytest.fixture
def spy(monkeypatch):
    s = Spy(_call._core.call)
    monkeypatch.setattr(_call._core, "call", s)
    return s


# ---- reading, setting, restoring

def test_defaults_read_back_as_a_dict():
    settings = tfkit.config()
    assert isinstance(settings, dict) and settings == DEFAULTS
    assert type(settings["threads"]) is int and type(settings["whole_matrix"]) is bool


def test_with_block_sets_and_restores():
    chosen = {"threads": 2, "block_columns": 8, "whole_matrix": True, "kernel_dump": True}
    with tfkit.config(**chosen) as settings:
        assert settings == chosen and tfkit.config() == chosen
    assert tfkit.config() == DEFAULTS
    with tfkit.config(block_columns=5):
        assert tfkit.config() == dict(DEFAULTS, block_columns=5)  # the others left as they were


def test_with_block_restores_on_an_exception():
    with pytest.raises(tfkit.TfkitError):
        with tfkit.config(threads=3, kernel_dump=True):
            tfkit.tarsel(ZC, 64, 0)  # the module refuses T = 0
    assert tfkit.config() == DEFAULTS


def test_nested_blocks_and_plain_calls_inside_them():
    with tfkit.config(threads=2):
        with tfkit.config(block_columns=4, threads=1):
            assert tfkit.config() == dict(DEFAULTS, threads=1, block_columns=4)
        assert tfkit.config() == dict(DEFAULTS, threads=2)
        tfkit.config(whole_matrix=True)  # plain, inside the block: undone when it ends
        assert tfkit.config()["whole_matrix"] is True
    assert tfkit.config() == DEFAULTS


def test_a_plain_call_holds_until_changed_and_can_be_undone():
    first = tfkit.config(threads=2)
    assert first == dict(DEFAULTS, threads=2)
    second = tfkit.config(kernel_dump=True)
    assert tfkit.config() == dict(DEFAULTS, threads=2, kernel_dump=True)
    second.__exit__(None, None, None)
    assert tfkit.config() == dict(DEFAULTS, threads=2)
    with first:  # exiting puts back what was there before that call
        pass
    assert tfkit.config() == DEFAULTS


# ---- validation

@pytest.mark.parametrize("name, value, error", [
    ("threads", True, TypeError),
    ("threads", np.bool_(False), TypeError),
    ("threads", 2.0, TypeError),
    ("threads", "2", TypeError),
    ("threads", None, TypeError),
    ("threads", -1, ValueError),
    ("block_columns", False, TypeError),
    ("block_columns", 16.5, TypeError),
    ("block_columns", -3, ValueError),
    ("block_columns", np.int64(-1), ValueError),
    ("whole_matrix", 1, TypeError),
    ("whole_matrix", "1", TypeError),
    ("whole_matrix", None, TypeError),
    ("kernel_dump", 0, TypeError),
    ("kernel_dump", "yes", TypeError),
])
def test_bad_values_are_refused_and_nothing_is_set(name, value, error):
    valid = {"threads": 1} if name == "kernel_dump" else {"kernel_dump": True}
    with pytest.raises(error, match=name):
        tfkit.config(**{name: value}, **valid)
    assert tfkit.config() == DEFAULTS  # the valid keyword of the same call was not applied


@pytest.mark.parametrize("call", [
    lambda: tfkit.config(thread=1),
    lambda: tfkit.config(threads=1, dump=True),
    lambda: tfkit.config(1),
])
def test_unknown_keywords_and_positional_arguments_are_refused(call):
    with pytest.raises(TypeError):
        call()
    assert tfkit.config() == DEFAULTS


def test_numpy_integers_and_booleans_are_taken():
    with tfkit.config(threads=np.int64(2), block_columns=np.uint16(7),
                      whole_matrix=np.bool_(True)) as settings:
        assert settings == dict(DEFAULTS, threads=2, block_columns=7, whole_matrix=True)
        assert type(settings["threads"]) is int and type(settings["whole_matrix"]) is bool


# ---- the environment as the default

@pytest.mark.parametrize("variable, text, name, from_env, chosen", [
    ("TFKIT_THREADS", "3", "threads", 3, 1),
    ("TFKIT_THREADS", "many", "threads", 0, 2),
    ("TFKIT_THREADS", "-2", "threads", 0, 2),
    ("TFKIT_BLOCK_COLUMNS", "16", "block_columns", 16, 0),  # a chosen 0 wins over the 16
    ("TFKIT_WHOLE_MATRIX", "1", "whole_matrix", True, False),
    ("TFKIT_WHOLE_MATRIX", "yes", "whole_matrix", False, True),
])
def test_environment_is_the_default_and_config_wins(variable, text, name, from_env, chosen,
                                                     monkeypatch, spy):
    monkeypatch.setenv(variable, text)  # after import: read at each call
    assert tfkit.config()[name] == from_env
    tfkit.nupe(ZC, 0.9)
    assert spy.last()[name] == from_env
    with tfkit.config(**{name: chosen}):
        assert tfkit.config()[name] == chosen
        tfkit.nupe(ZC, 0.9)
        assert spy.last()[name] == chosen
    assert tfkit.config()[name] == from_env


# ---- the values reaching the library

def test_each_call_hands_its_settings_to_the_extension(spy):
    with tfkit.config(threads=3, block_columns=7, whole_matrix=True):
        tfkit.halvor(XR, "ckd", 1, 0.1, 0.05)
    assert spy.last() == {"threads": 3, "block_columns": 7, "whole_matrix": True,
                          "kernel_dump": False}
    tfkit.halvor(XR, "ckd", 1, 0.1, 0.05)
    assert spy.last() == DEFAULTS


def test_settings_are_read_once_when_the_call_starts(spy):
    """An argument whose conversion changes the settings does not change the call it is in."""
    class Changing:
        def __array__(self, dtype=None, copy=None):
            tfkit.config(threads=4, block_columns=2)
            return np.asarray(XR)

    with tfkit.config(threads=1, block_columns=9):
        tfkit.modvane(Changing(), 1, 64, 0, 15, "hann")
        assert spy.last() == dict(DEFAULTS, threads=1, block_columns=9)
        tfkit.modvane(XR, 1, 64, 0, 15, "hann")  # the next call sees the change
        assert spy.last() == dict(DEFAULTS, threads=4, block_columns=2)


def test_counts_beyond_the_library_s_range_run(spy):
    """More threads than the library runs, more columns than a matrix has: read back as set,
    and the call gives the usual bits."""
    plain = tfkit.halvor(XR, "ckd", 1, 0.1, 0.05)
    with tfkit.config(threads=10 ** 6, block_columns=2 ** 80) as settings:
        assert settings["threads"] == 10 ** 6 and settings["block_columns"] == 2 ** 80
        assert tfkit.halvor(XR, "ckd", 1, 0.1, 0.05).tobytes() == plain.tobytes()
    assert spy.last()["threads"] == 64 and spy.last()["block_columns"] >= 2 ** 62


@pytest.mark.parametrize("settings", [
    {"threads": 3},
    {"block_columns": 1},
    {"block_columns": 7, "threads": 2},
    {"whole_matrix": True},
])
def test_how_the_work_is_cut_leaves_the_bits(settings):
    with tfkit.config(threads=1):
        modvane = tfkit.modvane(XR1K, 1, 512, 0, 31, "hann")
        halvor = tfkit.halvor(XR1K[:512], "ckd", 1, 0.1, 0.05)
    with tfkit.config(**settings):
        assert tfkit.modvane(XR1K, 1, 512, 0, 31, "hann").tobytes() == modvane.tobytes()
        assert tfkit.halvor(XR1K[:512], "ckd", 1, 0.1, 0.05).tobytes() == halvor.tobytes()


@pytest.mark.parametrize("configured, keyword, written", [
    (None, {}, False),
    (True, {}, True),
    (True, {"kernel_dump": False}, False),  # the call's own choice wins
    (False, {"kernel_dump": True}, True),
])
def test_halvor_kernel_dump_from_config(configured, keyword, written, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    if configured is not None:
        tfkit.config(kernel_dump=configured)
    out = tfkit.halvor(*MFK, **keyword)
    assert os.listdir(tmp_path) == (["check.txt"] if written else [])
    assert out.tobytes() == tfkit.halvor(*MFK, kernel_dump=False).tobytes()


# ---- threads and tasks

def test_a_with_block_does_not_reach_another_thread(spy):
    """The other thread reads and calls while the first one's block is certainly open."""
    inside, done = threading.Barrier(2, timeout=60), threading.Barrier(2, timeout=60)
    seen, failures = {}, []
    chosen = {"threads": 1, "block_columns": 3, "whole_matrix": True, "kernel_dump": True}

    def configuring():
        try:
            with tfkit.config(**chosen):
                inside.wait()
                done.wait()
                tfkit.nupe(ZC, 0.9)
            seen["after"] = tfkit.config()
        except BaseException as e:  # noqa: BLE001 - reported by the main thread
            failures.append(e)

    def other():
        try:
            inside.wait()
            seen["other"] = tfkit.config()
            tfkit.nupe(ZC, 0.9)
            done.wait()
        except BaseException as e:  # noqa: BLE001
            failures.append(e)

    threads = [threading.Thread(target=configuring, name="configuring"),
               threading.Thread(target=other, name="other")]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not failures
    assert seen["other"] == DEFAULTS and spy.last("other") == DEFAULTS
    assert spy.last("configuring") == chosen
    assert seen["after"] == DEFAULTS


def test_new_threads_start_from_the_defaults():
    """A plain call here does not reach a thread started after it; a thread run in a copy of
    this context carries the values, and what it sets stays there."""
    tfkit.config(threads=2, kernel_dump=True)
    seen = {}

    def look(key):
        seen[key] = tfkit.config()
        tfkit.config(block_columns=11)

    fresh = threading.Thread(target=look, args=("fresh",))
    copied = threading.Thread(target=contextvars.copy_context().run, args=(look, "copied"))
    for t in (fresh, copied):
        t.start()
        t.join()
    assert seen["fresh"] == DEFAULTS
    assert seen["copied"] == dict(DEFAULTS, threads=2, kernel_dump=True)
    assert tfkit.config() == dict(DEFAULTS, threads=2, kernel_dump=True)


def test_asyncio_tasks_keep_the_values_they_started_with():
    async def main():
        release = asyncio.Event()

        async def task():
            await release.wait()  # by now the block that created this task has ended
            started_with = tfkit.config()
            tfkit.config(block_columns=9)  # stays in this task
            return started_with

        with tfkit.config(threads=2):
            running = asyncio.create_task(task())
            in_thread = await asyncio.to_thread(tfkit.config)  # runs in a copied context
        release.set()
        return await running, in_thread, tfkit.config()

    in_task, in_thread, after = asyncio.run(main())
    assert in_task == dict(DEFAULTS, threads=2)
    assert in_thread == dict(DEFAULTS, threads=2)
    assert after == DEFAULTS
