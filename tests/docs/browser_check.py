#!/usr/bin/python3
"""Opens the built documentation site in headless Chromium and checks what a reader would see.

    /usr/bin/python3 tests/docs/browser_check.py out/docs/html [--shots out/docs]

Three pages are loaded from disk: the front page (index.html), the first gallery example
(gallery/plot_*.html, by name) and one page of the reference (the first of reference/, by
path, that is not an index). On each it checks that

* the page renders: its main content element holds text;
* every <img> has loaded (naturalWidth > 0), and the gallery page shows at least one figure;
* no internal link is broken: every href or src that points to a local file (after the
  #fragment and ?query are stripped) exists on disk;

and writes a screenshot of each to the shots folder (by default the site's parent folder):
index.png, gallery.png and reference.png. One line per check, "PASS ..." or "FAIL ...";
the exit status is 1 when any check failed (or the browser could not be started).

Needs Debian's chromium, chromium-driver and python3-selenium; nothing is downloaded.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time
from pathlib import Path
from urllib.parse import unquote, urlsplit

CHROMIUM = ("/usr/bin/chromium", "/usr/bin/chromium-browser")
DRIVER = ("/usr/bin/chromedriver", "/usr/lib/chromium/chromedriver")
MAIN_SELECTORS = ("main", "[role='main']", "#main-content", "article", "div.body", "body")
WIDTH, MAX_HEIGHT = 1280, 6000
LOAD_SECONDS = 30

failures = 0


def report(ok, text):
    global failures
    print(("PASS  " if ok else "FAIL  ") + text, flush=True)
    if not ok:
        failures += 1
    return ok


def first_existing(paths):
    return next((p for p in paths if os.path.exists(p)), None)


def pick_pages(site):
    """{'index': path, 'gallery': path, 'reference': path}; a missing one is None."""
    pages = {"index": site / "index.html" if (site / "index.html").is_file() else None}
    gallery = sorted((site / "gallery").glob("plot_*.html")) if (site / "gallery").is_dir() else []
    pages["gallery"] = gallery[0] if gallery else None
    reference = []
    if (site / "reference").is_dir():
        reference = sorted(p for p in (site / "reference").rglob("*.html") if p.is_file())
    not_index = [p for p in reference if p.name not in ("index.html", "genindex.html")]
    pages["reference"] = (not_index or reference or [None])[0]
    return pages


def start_browser(profile):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    binary = first_existing(CHROMIUM)
    if binary:
        options.binary_location = binary
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--allow-file-access-from-files", "--hide-scrollbars", "--mute-audio",
                "--no-first-run", "--disable-extensions", "--disable-background-networking",
                f"--user-data-dir={profile}", f"--window-size={WIDTH},900"):
        options.add_argument(arg)
    driver_path = first_existing(DRIVER) or shutil.which("chromedriver")
    if not driver_path:
        raise RuntimeError("chromedriver not found (Debian package chromium-driver)")
    driver = webdriver.Chrome(service=Service(executable_path=driver_path), options=options)
    driver.set_page_load_timeout(LOAD_SECONDS)
    return driver


def wait_loaded(driver):
    """Waits for the document and every image (scrolled into view, so lazy ones load too)."""
    deadline = time.monotonic() + LOAD_SECONDS
    while driver.execute_script("return document.readyState") != "complete":
        if time.monotonic() > deadline:
            return
        time.sleep(0.1)
    driver.execute_script("""
        for (const img of document.images) {
            img.loading = 'eager';
            img.scrollIntoView({block: 'center'});
        }
        window.scrollTo(0, 0);""")
    while time.monotonic() < deadline:
        if driver.execute_script("return Array.from(document.images).every(i => i.complete)"):
            return
        time.sleep(0.1)


def main_text(driver):
    """(selector, length of its text) of the first main-content element that exists."""
    for selector in MAIN_SELECTORS:
        text = driver.execute_script(
            "const e = document.querySelector(arguments[0]); return e ? e.innerText : null;",
            selector)
        if text is not None:
            return selector, len(text.strip())
    return None, 0


def local_target(page, ref):
    """The file a link of `page` points to, or None for an external link or a same-page one."""
    parts = urlsplit(ref)
    if parts.scheme and parts.scheme != "file":
        return None
    path = unquote(parts.path)
    if not path:
        return None
    target = Path(path) if parts.scheme == "file" or path.startswith("/") else page.parent / path
    return target


def exists(target):
    return target.is_file() or (target.is_dir() and (target / "index.html").is_file())


def check_page(driver, label, page, shots):
    driver.set_window_size(WIDTH, 900)
    try:
        driver.get(page.resolve().as_uri())
    except Exception as error:  # a page that does not load at all
        report(False, f"{label}: {page} did not load: {error}")
        return
    wait_loaded(driver)
    title = driver.title.strip()

    selector, length = main_text(driver)
    report(length > 0 and selector not in (None, "body"),
           f"{label}: {page.name} renders ('{title}'; main content '{selector}' holds "
           f"{length} characters)")

    images = driver.execute_script(
        "return Array.from(document.images).map(i => [i.getAttribute('src') || '', "
        "i.naturalWidth, i.complete]);")
    broken = [src for src, width, complete in images if not (complete and width > 0)]
    report(not broken, f"{label}: {len(images) - len(broken)} of {len(images)} images loaded"
           + (f"; not loaded: {', '.join(broken[:5])}" if broken else ""))
    if label == "gallery":
        figures = [src for src, width, _ in images if "sphx_glr_" in src and width > 0]
        report(bool(figures), f"{label}: shows {len(figures)} figure(s) of the example")

    refs = driver.execute_script("""
        const out = [];
        for (const e of document.querySelectorAll('a[href], link[href]'))
            out.push(e.getAttribute('href'));
        for (const e of document.querySelectorAll('img[src], script[src]'))
            out.push(e.getAttribute('src'));
        return out;""")
    local = {}
    for ref in refs:
        target = local_target(page, ref)
        if target is not None:
            local.setdefault(ref, target)
    missing = sorted(ref for ref, target in local.items() if not exists(target))
    report(not missing, f"{label}: {len(local) - len(missing)} of {len(local)} internal links "
           "resolve to files" + (f"; broken: {', '.join(missing[:8])}" if missing else ""))

    height = driver.execute_script(
        "return Math.max(document.body.scrollHeight, document.documentElement.scrollHeight)")
    driver.set_window_size(WIDTH, max(600, min(int(height or 900), MAX_HEIGHT)))
    wait_loaded(driver)
    shot = shots / f"{label}.png"
    saved = driver.save_screenshot(str(shot)) and shot.is_file() and shot.stat().st_size > 0
    report(saved, f"{label}: screenshot {shot}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site", type=Path, help="the built site (out/docs/html)")
    parser.add_argument("--shots", type=Path, help="folder for the screenshots (default: the "
                                                   "site's parent folder)")
    args = parser.parse_args()
    site = args.site.resolve()
    shots = (args.shots or site.parent).resolve()
    if not report(site.is_dir(), f"site folder {site} exists"):
        return 1
    shots.mkdir(parents=True, exist_ok=True)

    pages = pick_pages(site)
    for label, page in pages.items():
        report(page is not None, f"{label}: page found" + (f" ({page.relative_to(site)})"
                                                          if page else f" under {site}"))
    profile = tempfile.mkdtemp(prefix="browser-check-")
    driver = None
    try:
        try:
            driver = start_browser(profile)
        except Exception as error:
            report(False, f"headless Chromium started: {type(error).__name__}: {error}")
            return 1
        report(True, "headless Chromium started ("
               + driver.capabilities.get("browserVersion", "unknown version") + ")")
        for label, page in pages.items():
            if page is not None:
                check_page(driver, label, page, shots)
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"browser check: {failures} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
