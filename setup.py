"""Builds the Python package: CMake builds the extension tfkit._core over the library (the one
build graph of every route)."""
import os
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(ROOT, "VERSION")) as f:
    VERSION = f.read().strip()


class CMakeBuild(build_ext):
    """Configures and builds the extension with CMake, writing it into the package folder.
    TFKIT_CMAKE_BUILD names a CMake build folder of the repository to build it in (its library
    already compiled, its other options kept); by default build-python/cmake, with the library
    and the extension alone."""

    def build_extension(self, ext):
        out = os.path.dirname(os.path.abspath(self.get_ext_fullpath(ext.name)))
        build = os.environ.get("TFKIT_CMAKE_BUILD") or os.path.join(ROOT, "build-python", "cmake")
        jobs = os.environ.get("TFKIT_BUILD_JOBS", str(os.cpu_count() or 2))
        alone = [] if os.path.exists(os.path.join(build, "CMakeCache.txt")) else [
            "-DCMAKE_BUILD_TYPE=Release", "-DTOOLBOX_OCTAVE=OFF", "-DTOOLBOX_HOST=OFF",
            "-DTOOLBOX_TESTS=OFF", "-DTOOLBOX_BENCH=OFF"]
        subprocess.run(["cmake", "-S", ROOT, "-B", build, *alone, "-DTOOLBOX_PYTHON=ON",
                        f"-DPython3_EXECUTABLE={sys.executable}", f"-DTOOLBOX_PYTHON_OUT={out}"],
                       check=True)
        subprocess.run(["cmake", "--build", build, "--target", "_core", "-j", jobs], check=True)


setup(version=VERSION, ext_modules=[Extension("tfkit._core", sources=[])],
      cmdclass={"build_ext": CMakeBuild}, options={"build": {"build_base": "build-python"}})
