"""Sphinx configuration of tfkit's documentation site (make docs writes it to out/docs/html)."""
import glob
import os
import sys

DOCS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(DOCS)
sys.path.insert(0, os.path.join(DOCS, "_ext"))

from sphinx_gallery.sorting import FileNameSortKey  # noqa: E402

with open(os.path.join(ROOT, "VERSION")) as f:
    release = f.read().strip()
version = ".".join(release.split(".")[:2])

project = "tfkit"
author = "the tfkit developers"
copyright = "the tfkit developers"

extensions = [
    "sphinx.ext.autodoc",
    "sphinx.ext.autosummary",
    "sphinx.ext.mathjax",
    "sphinx.ext.intersphinx",
    "numpydoc",
    "sphinx_gallery.gen_gallery",
    "tfkit_docs",  # the Octave and C++ reference pages, made from toolbox/*.m and tfkit.h
]

root_doc = "index"
exclude_patterns = ["_build", "**/*.inc", "gallery/*.ipynb"]
templates_path = ["_templates"]
html_static_path = ["_static"]

# Broken cross-references are errors (with -W).
nitpicky = True

# References to Python's standard library link to its documentation online, resolved offline
# from the inventory Debian's python3-doc installs (the build reads nothing from the network).
# Without that package they stay plain text.
_python_inventory = sorted(glob.glob("/usr/share/doc/python3*/html/objects.inv"))
if _python_inventory:
    intersphinx_mapping = {"python": ("https://docs.python.org/3", _python_inventory[-1])}
else:
    intersphinx_mapping = {}
    nitpick_ignore_regex = [(r"py:.*", r"(builtins|contextvars|time|os|sys|warnings|multiprocessing"
                                        r"|asyncio|threading|concurrent|pickle|wave)(\..*)?")]
default_role = "code"

# The Python reference: a page per function of tfkit.__all__, from its numpydoc docstring.
autosummary_generate = True
autosummary_imported_members = True
autodoc_typehints = "none"  # the docstrings give every parameter's type in words
autodoc_default_options = {"members": False}
numpydoc_show_class_members = False
numpydoc_class_members_toctree = False
numpydoc_xref_param_type = False
numpydoc_validation_checks = set()

# The gallery: the scripts of examples/gallery in the order of their file names, each run once
# per build (files starting with "_" are helpers they import); the figures are drawn off screen.
sphinx_gallery_conf = {
    "examples_dirs": "../examples/gallery",
    "gallery_dirs": "gallery",
    "filename_pattern": r".*\.py$",
    "ignore_pattern": r"(/_[^/]*|__init__)\.py$",  # helpers the scripts import
    "download_all_examples": False,
    "remove_config_comments": True,
    "image_scrapers": ("matplotlib",),
    "matplotlib_animations": False,
    "within_subsection_order": FileNameSortKey,
    "min_reported_time": 1,
}

html_theme = "pydata_sphinx_theme"
html_title = f"tfkit {release}"
html_short_title = "tfkit"
html_theme_options = {
    "show_prev_next": True,
    "navigation_depth": 2,
    "show_toc_level": 2,
    "search_bar_text": "Search the docs",
}
html_css_files = ["tfkit.css"]
html_last_updated_fmt = None
html_show_sourcelink = False
html_copy_source = False

pygments_style = "sphinx"
highlight_language = "none"  # literal blocks are help texts and tables, not code

# MathJax from Debian's libjs-mathjax (MathJax 2), so that the formulas render without a network.
mathjax_path = "file:///usr/share/javascript/mathjax/MathJax.js?config=TeX-AMS-MML_HTMLorMML"
mathjax2_config = {
    "tex2jax": {
        "inlineMath": [["\\(", "\\)"]],
        "displayMath": [["\\[", "\\]"]],
        "processEscapes": True,
        "ignoreClass": "document",
        "processClass": "math|output_area",
    }
}
