"""Pages of the reference that are made at build time from the sources they describe.

* Octave/MATLAB: one page per ``toolbox/*.m`` file, from its help text (the leading comment
  block, the text ``help NAME`` prints), shown as preformatted text under the function's name.
* C++: one page from the comments and declarations of the public header
  ``libtfkit/include/tfkit/tfkit.h``.

The help files and the header stay the one source: the pages are written into
``reference/octave/`` and ``reference/cpp.rst`` when the build starts (only when their text
changed, so that Sphinx rebuilds only what changed), and are not kept in git.

Run as a script, it writes the pages into a folder of your choice::

    python3 docs/_ext/tfkit_docs.py OUTDIR
"""
import os
import re
import sys

DOCS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(DOCS)
TOOLBOX = os.path.join(ROOT, "toolbox")
HEADER = os.path.join(ROOT, "libtfkit", "include", "tfkit", "tfkit.h")

# ---------------------------------------------------------------- Octave/MATLAB help files


def help_text(path):
    """The help text of a .m file, as Octave's ``help`` finds it: the first block of comment
    lines (``%`` or ``#``), before or after the function line, with the comment characters
    and one space after them taken off. Raises ValueError for a file that has none."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines) and (not lines[i].strip() or lines[i].lstrip().startswith("function")):
        i += 1
    block = []
    while i < len(lines) and re.match(r"\s*[%#]", lines[i]):
        text = re.sub(r"^\s*[%#]+", "", lines[i])
        block.append(text[1:] if text.startswith(" ") else text)
        i += 1
    while block and not block[-1].strip():
        block.pop()
    if not block:
        raise ValueError(f"{path}: no help text (a leading comment block)")
    return "\n".join(line.rstrip() for line in block)


def summary_line(name, text):
    """The H1 line of a help text without the name in capitals before it (``lookfor``'s line)."""
    first = text.splitlines()[0].strip()
    if first.upper().startswith(name.upper()):
        first = first[len(name):].strip()
    return first


def toolbox_files(toolbox=TOOLBOX):
    """The .m files of the toolbox folder (not its subfolders), sorted by name."""
    return sorted(f for f in os.listdir(toolbox) if f.endswith(".m"))


def octave_page(name, text):
    title = f"{name}"
    lines = [f".. _octave-{name}:", "", title, "=" * len(title), ""]
    summary = summary_line(name, text)
    if summary:
        lines += [f"*{escape(summary)}*", ""]
    lines += [".. code-block:: text", ""]
    lines += [("   " + line) if line else "" for line in text.splitlines()]
    lines += ["", f"The text ``help {name}`` prints, from ``toolbox/{name}.m``.", ""]
    return "\n".join(lines)


def octave_index(names, summaries):
    lines = ["..", "   Made at build time from toolbox/*.m by docs/_ext/tfkit_docs.py.", "",
             ".. list-table::", "   :header-rows: 1", "   :widths: 20 80", "",
             "   * - file", "     - what it is"]
    for name in names:
        lines += [f"   * - :ref:`{name} <octave-{name}>`", f"     - {escape(summaries[name])}"]
    # The toctree's entries are relative to the page that includes this file (reference/octave).
    lines += ["", ".. toctree::", "   :hidden:", ""] + [f"   octave/{name}" for name in names] + [""]
    return "\n".join(lines)


def write_octave_pages(outdir, toolbox=TOOLBOX):
    """Writes NAME.rst for every .m file of the toolbox and index.inc (a table of them and
    their toctree); removes the pages of files that are gone. Returns the names."""
    os.makedirs(outdir, exist_ok=True)
    names, summaries = [], {}
    for fname in toolbox_files(toolbox):
        name = fname[:-2]
        text = help_text(os.path.join(toolbox, fname))
        names.append(name)
        summaries[name] = summary_line(name, text)
        write_if_changed(os.path.join(outdir, name + ".rst"), octave_page(name, text))
    for old in os.listdir(outdir):
        if old.endswith(".rst") and old[:-4] not in names:
            os.remove(os.path.join(outdir, old))
    write_if_changed(os.path.join(outdir, "index.inc"), octave_index(names, summaries))
    return names

# ---------------------------------------------------------------- the C++ header


def escape(text):
    """Text for an reStructuredText paragraph: markup characters taken literally."""
    return re.sub(r"([\\*`_|\[\]<>])", r"\\\1", text)


def header_items(source):
    """The header as a list of items: ("intro", lines), ("section", title) and
    ("decl", comment lines, declaration lines)."""
    items = []
    lines = source.splitlines()
    i = 0
    intro = []
    while i < len(lines) and lines[i].startswith("//"):
        intro.append(re.sub(r"^// ?", "", lines[i]))
        i += 1
    items.append(("intro", intro))
    comment = []
    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        m = re.match(r"// ---- (.*)", stripped)
        if m:
            items.append(("section", m.group(1).strip()))
            comment = []
            i += 1
        elif stripped.startswith("//"):
            comment.append(re.sub(r"^// ?", "", stripped))
            i += 1
        elif not stripped or stripped.startswith("#") or stripped.startswith("namespace") \
                or stripped.startswith("}  // namespace"):
            i += 1  # a comment before a blank line still goes with the declaration after it
        else:
            decl, i = declaration(lines, i)
            items.append(("decl", comment, decl))
            comment = []
    return items


def declaration(lines, i):
    """The declaration starting at line i (a struct, enum, function or inline function with
    its body, several consecutive prototypes sharing a comment) and the line after it."""
    decl = []
    depth = 0
    while i < len(lines):
        line = lines[i]
        decl.append(line)
        depth += line.count("{") - line.count("}")
        i += 1
        if depth == 0 and (line.rstrip().endswith(";") or line.rstrip().endswith("}")):
            # Prototypes that follow at once share the comment above them.
            nxt = lines[i].strip() if i < len(lines) else ""
            if is_prototype(decl[0]) and decl[-1].rstrip().endswith(";") and is_prototype(nxt):
                continue
            break
    return decl, i


def is_prototype(line):
    """Whether a line starts a function's declaration (not a definition, a type or a comment)."""
    line = line.strip()
    return bool(line) and "(" in line and not re.match(r"(//|#|inline\b|struct\b|enum\b|\})", line)


def declared_names(decl):
    """The names a declaration introduces, in order."""
    text = "\n".join(decl)
    first = decl[0].strip()
    m = re.match(r"(?:struct|enum class|enum)\s+(\w+)", first)
    if m:
        return [m.group(1)]
    # A function: a return type and a name before the parenthesis, at the start of a line.
    return list(dict.fromkeys(re.findall(r"^\s*(?:inline\s+)?[\w:]+[\s*&]+(\w+)\s*\(", text, re.M)))


def comment_rst(comment):
    """A comment's lines as paragraphs; indented lines (tables of values) as literal blocks."""
    out = []
    para = []
    block = []

    def flush():
        if para:
            out.extend([escape(" ".join(p.strip() for p in para)), ""])
            para.clear()
        if block:
            out.extend(["::", ""] + ["   " + b for b in block] + [""])
            block.clear()

    for line in comment:
        if not line.strip():
            flush()
        elif line.startswith("  "):
            if para:
                flush()
            block.append(line.rstrip())
        else:
            if block:
                flush()
            para.append(line)
    flush()
    return out


def cpp_page(source):
    lines = ["..", "   Made at build time from libtfkit/include/tfkit/tfkit.h by docs/_ext/tfkit_docs.py.",
             "", ".. _cpp-reference:", "", "C++ library", "===========", "",
             "The public header ``#include <tfkit/tfkit.h>`` (namespace ``tfkit``), installed with the",
             "CMake package ``find_package(tfkit)`` (targets ``tfkit::tfkit`` and ``tfkit::tfkit_static``).",
             "What follows is the header's own text: its comments, and each declaration as written.", ""]
    items = header_items(source)
    intro = items[0][1]
    labels = set()
    # The introduction: paragraphs, with the indented example as a code block.
    para, code = [], []

    def flush_intro():
        if para:
            lines.extend([escape(" ".join(p.strip() for p in para)), ""])
            para.clear()
        if code:
            lines.extend([".. code-block:: cpp", ""] + ["   " + c[4:] for c in code] + [""])
            code.clear()

    for line in intro:
        if line.startswith("    "):
            if para:
                flush_intro()
            code.append(line)
        elif not line.strip():
            flush_intro()
        else:
            if code:
                flush_intro()
            para.append(line)
    flush_intro()
    for item in items[1:]:
        if item[0] == "section":
            title = item[1][0].upper() + item[1][1:]
            lines.extend([title, "-" * len(title), ""])
            continue
        _, comment, decl = item
        names = declared_names(decl)
        title = ", ".join(names) if names else decl[0].strip().rstrip(";{ ")
        for name in names:
            label = f"cpp-{name}".lower()
            if label in labels:  # labels ignore case: Signal the type, signal the function
                label += "-function"
            labels.add(label)
            lines.extend([f".. _{label}:", ""])
        lines.extend([escape(title), "~" * len(escape(title)), "",
                      ".. code-block:: cpp", ""])
        lines.extend(["   " + d if d.strip() else "" for d in decl])
        lines.append("")
        lines.extend(comment_rst(comment))
    return "\n".join(lines)


def write_cpp_page(path, header=HEADER):
    with open(header, encoding="utf-8") as f:
        write_if_changed(path, cpp_page(f.read()))

# ---------------------------------------------------------------- Sphinx


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def generate(srcdir):
    write_octave_pages(os.path.join(srcdir, "reference", "octave"))
    write_cpp_page(os.path.join(srcdir, "reference", "cpp.rst"))


def _builder_inited(app):
    generate(app.srcdir)


def setup(app):
    app.connect("builder-inited", _builder_inited)
    return {"parallel_read_safe": True, "parallel_write_safe": True}


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: tfkit_docs.py OUTDIR")
    os.makedirs(os.path.join(sys.argv[1], "reference"), exist_ok=True)
    generate(sys.argv[1])
