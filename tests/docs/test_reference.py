"""The documentation site's reference covers what the toolbox ships: a page for every .m file of
toolbox/ (its help text), every name of tfkit.__all__ and every function of the C++ header.

With TFKIT_DOCS_HTML naming a built site (scripts/test.sh sets it after building one), the
built pages are checked too."""
import ast
import os
import re
import sys

import pytest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "docs", "_ext"))

import tfkit_docs  # noqa: E402

TOOLBOX = os.path.join(ROOT, "toolbox")
M_FILES = sorted(f[:-2] for f in os.listdir(TOOLBOX) if f.endswith(".m"))
HTML = os.environ.get("TFKIT_DOCS_HTML")


@pytest.fixture(scope="module")
def pages(tmp_path_factory):
    out = tmp_path_factory.mktemp("site")
    tfkit_docs.generate(str(out))
    return out / "reference"


def test_every_toolbox_file_has_an_octave_page_with_its_help_text(pages):
    made = sorted(p.name[:-4] for p in (pages / "octave").glob("*.rst"))
    assert made == M_FILES
    index = (pages / "octave" / "index.inc").read_text()
    for name in M_FILES:
        text = (pages / "octave" / f"{name}.rst").read_text()
        assert text.splitlines()[2:4] == [name, "=" * len(name)]
        help_lines = tfkit_docs.help_text(os.path.join(TOOLBOX, f"{name}.m")).splitlines()
        body = [line[3:] for line in text.splitlines()]
        for line in help_lines:  # the whole help text, as preformatted lines
            assert line in body, (name, line)
        assert f"   octave/{name}\n" in index and f"<octave-{name}>`" in index


def test_a_removed_toolbox_file_loses_its_page(tmp_path):
    toolbox = tmp_path / "toolbox"
    toolbox.mkdir()
    (toolbox / "alpha.m").write_text("%ALPHA  One.\n%\n%   a = alpha()\n")
    (toolbox / "beta.m").write_text("function b = beta()\n%BETA  Two.\nb = 2;\n")
    out = tmp_path / "octave"
    assert tfkit_docs.write_octave_pages(str(out), str(toolbox)) == ["alpha", "beta"]
    (toolbox / "beta.m").unlink()
    assert tfkit_docs.write_octave_pages(str(out), str(toolbox)) == ["alpha"]
    assert sorted(p.name for p in out.glob("*.rst")) == ["alpha.rst"]


@pytest.mark.parametrize("source, expected", [
    ("%NAME  Title.\n%\n%   body\ncode\n", "NAME  Title.\n\n  body"),        # help first
    ("function y = f(x)\n%F  Title.\n%   more\n  y = x;\n", "F  Title.\n  more"),  # after the line
    ("\n## f (x): Octave comments\n## second\nfunction f (x)\n", "f (x): Octave comments\nsecond"),
    ("%A  One block.\n\n% Copyright, not help\n", "A  One block."),        # the first block only
])
def test_help_text_is_what_help_prints(tmp_path, source, expected):
    path = tmp_path / "f.m"
    path.write_text(source)
    assert tfkit_docs.help_text(str(path)) == expected


def test_a_file_without_help_text_fails_the_build(tmp_path):
    path = tmp_path / "bare.m"
    path.write_text("function bare ()\n  disp (1);\nend\n")
    with pytest.raises(ValueError, match="no help text"):
        tfkit_docs.help_text(str(path))


def test_every_name_of_tfkit_all_has_a_python_page():
    tree = ast.parse(open(os.path.join(ROOT, "python", "tfkit", "__init__.py")).read())
    names = next(ast.literal_eval(node.value) for node in tree.body if isinstance(node, ast.Assign)
                 and any(getattr(t, "id", None) == "__all__" for t in node.targets))
    listed = re.findall(r"^   (\w+)$", open(os.path.join(ROOT, "docs", "reference", "python.rst")).read(),
                        re.M)
    assert sorted(set(names) - set(listed)) == []
    assert sorted(set(listed) - set(names)) == []


def test_every_function_of_the_header_is_on_the_cpp_page(pages):
    header = open(tfkit_docs.HEADER).read()
    functions = set(re.findall(r"^\s*(?:inline\s+)?[\w:]+\s*\*?\s+(\w+)\s*\(", header, re.M))
    functions -= {"if", "return"}
    page = (pages / "cpp.rst").read_text()
    titles = {t for t in re.findall(r"^(.+)\n~+$", page, re.M)}
    on_page = {n.strip().replace("\\_", "_") for t in titles for n in t.split(",")}
    assert {"tarsel", "halvor_mfk", "heap_context", "release"} <= functions
    assert sorted(functions - on_page) == []
    for name in ("Context", "Settings", "Matrix", "Signal", "Law", "Window", "Status"):
        assert name in on_page


@pytest.mark.skipif(not HTML, reason="TFKIT_DOCS_HTML names no built site")
def test_the_built_site_has_every_page():
    site = os.path.abspath(HTML)
    for name in M_FILES:
        page = os.path.join(site, "reference", "octave", f"{name}.html")
        assert os.path.isfile(page), f"no page for toolbox/{name}.m"
        first = tfkit_docs.help_text(os.path.join(TOOLBOX, f"{name}.m")).splitlines()[0]
        text = open(page, encoding="utf-8").read()
        assert first.split()[0] in text
    for page in ("index", "getting_started", "reference/cpp", "reference/python",
                 "reference/generated/tfkit.if_pwvd", "guides/reading_output",
                 "guides/reproducibility", "gallery/index"):
        assert os.path.isfile(os.path.join(site, page + ".html")), page
