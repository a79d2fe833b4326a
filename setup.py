"""Builds the Python package: our MEX host as a shared library, the nine modules over it from
sources.txt (the same lists as every other build route), their help texts, and the binding."""
import os
import re
from concurrent.futures import ThreadPoolExecutor

import pybind11
from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from distutils.ccompiler import new_compiler
from distutils.sysconfig import customize_compiler

ROOT = os.path.dirname(os.path.abspath(__file__))
os.chdir(ROOT)  # sources are named relative to the repository root
HOST_LIB = "tfkit_mexhost"
# Results must not depend on the compiler's freedom to fuse or reorder floating-point operations.
FLAGS = ["-std=c++17", "-O2", "-ffp-contract=off", "-fno-fast-math", "-fPIC"]


def read_sources(path):
    """library/module lines of sources.txt as {'library': {name: [src]}, 'module': {...}}."""
    lists = {"library": {}, "module": {}}
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] not in lists or len(words) < 3:
                raise ValueError(f"{path}: cannot read line {line.rstrip()!r}")
            lists[words[0]][words[1]] = words[2:]
    return lists


def help_text(path):
    """The leading comment block of a help file, without its comment marks."""
    lines = []
    with open(path) as f:
        for line in f:
            if not line.startswith("%"):
                break
            lines.append(re.sub(r"^% ?", "", line.rstrip("\n")))
    return "\n".join(lines).rstrip() + "\n"


class BuildToolbox(build_ext):
    """Compiles the host and the modules before the binding, which links the host."""

    def run(self):
        self.package_dir = os.path.join(os.path.abspath(self.build_lib), "tfkit")
        if self.inplace:
            self.package_dir = os.path.join(ROOT, "python", "tfkit")
        os.makedirs(os.path.join(self.package_dir, "modules"), exist_ok=True)
        os.makedirs(os.path.join(self.package_dir, "help"), exist_ok=True)
        self.cc = new_compiler(compiler=self.compiler, force=self.force)
        customize_compiler(self.cc)
        self.build_host_and_modules()
        for ext in self.extensions:
            ext.library_dirs.append(self.package_dir)
        build_ext.run(self)

    def compile_all(self, jobs):
        """jobs: [(source, include dirs, macros)] -> {source: object}, two compilers at a time."""
        def one(job):
            src, includes, macros = job
            return src, self.cc.compile([src], output_dir=self.build_temp, include_dirs=includes,
                                        macros=macros, extra_postargs=FLAGS)[0]
        workers = int(os.environ.get("TFKIT_BUILD_JOBS", "2"))
        with ThreadPoolExecutor(max_workers=max(1, workers)) as pool:
            return dict(pool.map(one, jobs))

    def build_host_and_modules(self):
        lists = read_sources(os.path.join(ROOT, "sources.txt"))
        (_, shared), = lists["library"].items()
        host_include = os.path.join(ROOT, "host", "include")
        # A source's include folders: the library's, and those of every module that lists it.
        folders = {}
        for srcs in lists["module"].values():
            for s in srcs:
                folders.setdefault(s, set()).update(os.path.dirname(t) for t in srcs)
        lib_dir = os.path.dirname(shared[0])
        jobs = [(s, [host_include, os.path.join(ROOT, lib_dir)], []) for s in shared]
        jobs += [(s, [host_include, os.path.join(ROOT, lib_dir)] +
                  [os.path.join(ROOT, d) for d in sorted(ds)], []) for s, ds in folders.items()]
        host_dir = os.path.join("host", "src")
        host_srcs = sorted(os.path.join(host_dir, f)
                           for f in os.listdir(host_dir) if f.endswith(".cpp"))
        jobs += [(s, [host_include], [("MEXHOST_DEFAULT_MODULE_DIR", '""')]) for s in host_srcs]
        objects = self.compile_all(jobs)

        self.cc.link_shared_object(
            [objects[s] for s in host_srcs], f"lib{HOST_LIB}.so", output_dir=self.package_dir,
            libraries=["fftw3", "dl"], extra_postargs=[f"-Wl,-soname,lib{HOST_LIB}.so"],
            target_lang="c++")
        version_script = os.path.join(ROOT, "cmake", "module.map")
        for name, srcs in lists["module"].items():
            self.cc.link_shared_object(
                [objects[s] for s in srcs + shared], name + ".so",
                output_dir=os.path.join(self.package_dir, "modules"),
                libraries=[HOST_LIB], library_dirs=[self.package_dir],
                extra_postargs=["-Wl,-rpath,$ORIGIN/..", f"-Wl,--version-script={version_script}"],
                target_lang="c++")
            with open(os.path.join(self.package_dir, "help", name + ".txt"), "w") as f:
                f.write(help_text(os.path.join(ROOT, "toolbox", name + ".m")))


core = Extension(
    "tfkit._core",
    sources=["python/src/core.cpp"],
    include_dirs=[pybind11.get_include(), "host/include"],
    libraries=[HOST_LIB],
    extra_compile_args=FLAGS,
    extra_link_args=["-Wl,-rpath,$ORIGIN"],
    language="c++",
)

# The build folder sits beside CMake's build folders, apart from them.
setup(ext_modules=[core], cmdclass={"build_ext": BuildToolbox},
      options={"build": {"build_base": "build-python"}})
