#!/usr/bin/env python3
"""Puts the page together in one folder that any static host can serve.

    web/ (page files) + the engine module (brickcalc.js, brickcalc.wasm)
    + assets/*.svg + the report tool's --describe (the manifest's name)
    + render_art (the icons, the maskable one drawn around the same art)
      --> every file under a name that carries its content's hash
          (page.0123456789ab.js), the references to it rewritten
      --> index.html, manifest.webmanifest and sw.js (the names a visitor
          starts from, which stay) listing the hashed names
      --> beside each file that compresses, its .br and .gz, for a server
          that sends them as they are (web/nginx.conf)

A file's name changes exactly when its content (or that of a file it names)
changes, so a browser may keep it for ever, and the files of two builds never
mix: a page asks only for its own build's names. The service worker's list
and its cache's name are written here, from the files actually written, so
that a new build installs a cache of its own.
"""

import argparse
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

# The page's own files and the engine module with its loader, in an order in
# which each file names only files before it (brickcalc.js names the wasm
# only through engine.js's locateFile, so the module stays as Emscripten
# built it).
PAGE_FILES = ["page_texts.js", "field_kit.js", "print_sheet.js", "form.js", "page.css", "page.js"]
MODULE_FILES = ["brickcalc.wasm", "brickcalc.js", "engine.js"]
ICON_SIZES = [192, 512]
MASKABLE_SIZE = 512
# Files that are text, whose references to other files are rewritten.
TEXT_SUFFIXES = {".js", ".css", ".svg", ".html", ".webmanifest"}
# Files worth compressing (PNG is compressed already).
COMPRESSED_SUFFIXES = {".js", ".css", ".svg", ".html", ".webmanifest", ".wasm", ".json"}
HASH_LENGTH = 12

# The name a home screen shows under the icon, where the window's title (38
# characters) does not fit; the page's own word, not the window's.
SHORT_NAME = "Кирпич"
# What a search engine shows under the page's title.
META_DESCRIPTION = ("Расчёт кирпича, раствора и кладочной сетки для наружных стен "
                    "прямоугольного строения: размеры, проёмы, фронтоны.")


def hashed_name(name, data):
    stem, dot, suffix = name.rpartition(".")
    digest = hashlib.sha256(data).hexdigest()[:HASH_LENGTH]
    return f"{stem}.{digest}.{suffix}"


def reference_pattern(name):
    # A file's name as a page file writes it: quoted, after "./" or "(", or
    # as an attribute's value; never a part of a longer name.
    return re.compile(r"(?<=[\"'(/=])" + re.escape(name) + r"(?=[\"')?#])")


def rewrite(text, names):
    for old, new in names.items():
        text = reference_pattern(old).sub(new, text)
    return text


def maskable_svg(source):
    """The icon's art inside the safe zone of a maskable icon: a full-bleed
    background and the art within the central circle of 40 % radius that
    every mask keeps (the art's square, 55 % of the side, has its corners at
    39 % of the side from the centre)."""
    text = source.read_text(encoding="utf-8")
    match = re.search(r"<svg\b[^>]*>(.*)</svg>", text, re.S)
    view = re.search(r'viewBox="0 0 (\d+) (\d+)"', text)
    if not match or not view or view.group(1) != view.group(2):
        raise SystemExit(f"assemble.py: {source} is not a square SVG with a viewBox")
    side = int(view.group(1))
    scale = 0.55
    offset = side * (1 - scale) / 2
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{side}" height="{side}" viewBox="0 0 {side} {side}">\n'
            f'<rect x="0" y="0" width="{side}" height="{side}" fill="#ece9d8"/>\n'
            f'<g transform="translate({offset:g} {offset:g}) scale({scale:g})">{match.group(1)}</g>\n'
            f'</svg>\n')


def render(render_art, size, svg, png):
    subprocess.run([render_art, str(size), str(svg), str(png)], check=True,
                   env={"QT_QPA_PLATFORM": "offscreen", "PATH": "/usr/bin:/bin"})


def compress(path):
    """Writes path.gz and path.br beside the file, each only where it is
    smaller; the same bytes for the same file (no time, no name inside)."""
    data = path.read_bytes()
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    if len(packed) < len(data):
        path.with_name(path.name + ".gz").write_bytes(packed)
    brotli = path.with_name(path.name + ".br")
    subprocess.run(["brotli", "--best", "--force", "--no-copy-stat", "-o", str(brotli), str(path)],
                   check=True)
    if brotli.stat().st_size >= len(data):
        brotli.unlink()
    else:
        # brotli makes its file readable by its owner only; the server's
        # worker may be another user.
        brotli.chmod(0o644)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, type=pathlib.Path, help="the source tree")
    parser.add_argument("--module-dir", required=True, type=pathlib.Path)
    parser.add_argument("--report-tool", required=True, help="brickcalc-report (native)")
    parser.add_argument("--render-art", required=True, help="render_art (native)")
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()

    if shutil.which("brotli") is None:
        raise SystemExit("assemble.py: brotli not found (scripts/deps.sh web installs it)")
    web = args.root / "web"
    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    # name -> bytes, in an order in which each file names only earlier ones.
    sources = {}
    for svg in sorted((args.root / "assets").glob("*.svg")):
        sources[svg.name] = svg.read_bytes()
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        for size in ICON_SIZES:
            render(args.render_art, size, args.root / "assets" / "brickcalc.svg",
                   scratch / f"icon-{size}.png")
        masked = scratch / "icon-maskable.svg"
        masked.write_text(maskable_svg(args.root / "assets" / "brickcalc.svg"), encoding="utf-8")
        render(args.render_art, MASKABLE_SIZE, masked, scratch / f"icon-maskable-{MASKABLE_SIZE}.png")
        for png in sorted(scratch.glob("*.png")):
            sources[png.name] = png.read_bytes()
    for name in MODULE_FILES:
        sources[name] = (args.module_dir / name).read_bytes()
    for name in PAGE_FILES:
        sources[name] = (web / name).read_bytes()

    names = {}
    for name, data in sources.items():
        if pathlib.PurePath(name).suffix in TEXT_SUFFIXES and name != "brickcalc.js":
            data = rewrite(data.decode("utf-8"), names).encode("utf-8")
        names[name] = hashed_name(name, data)
        (out / names[name]).write_bytes(data)
    # A file that names one hashed after it would ask for a name that is not
    # served: the order above must follow the files' references.
    for name, new_name in names.items():
        if pathlib.PurePath(name).suffix in TEXT_SUFFIXES and name != "brickcalc.js":
            text = (out / new_name).read_text(encoding="utf-8")
            left = [other for other in names if reference_pattern(other).search(text)]
            if left:
                raise SystemExit(f"assemble.py: {name} names {left} by their plain names")

    # The manifest's name is the window's title, as the description gives it.
    described = subprocess.run([args.report_tool, "--describe"], check=True,
                               capture_output=True).stdout
    description = json.loads(described)
    manifest = {
        "id": "./",
        "name": description["title"],
        "short_name": SHORT_NAME,
        "description": META_DESCRIPTION,
        "lang": "ru",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": "#ece9d8",
        "theme_color": "#ece9d8",
        "icons": [{"src": names["brickcalc.svg"], "sizes": "any", "type": "image/svg+xml"}] + [
            {"src": names[f"icon-{size}.png"], "sizes": f"{size}x{size}", "type": "image/png",
             "purpose": "any"} for size in ICON_SIZES] + [
            {"src": names[f"icon-maskable-{MASKABLE_SIZE}.png"],
             "sizes": f"{MASKABLE_SIZE}x{MASKABLE_SIZE}", "type": "image/png",
             "purpose": "maskable"}],
    }
    (out / "manifest.webmanifest").write_text(
        json.dumps(manifest, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")

    # The pictures' files are named by the engine's description: the page
    # finds their hashed names here.
    pictures = {name: names[name] for name in sources if name.endswith(".svg")}
    page = rewrite((web / "index.html").read_text(encoding="utf-8"), names)
    page = prerender(page, description)
    page = page.replace("@DESCRIPTION@", META_DESCRIPTION)
    page = page.replace("@PICTURES@", html_attribute(json.dumps(pictures, sort_keys=True)))
    unrewritten = [name for name in sources if reference_pattern(name).search(page)]
    if unrewritten:
        raise SystemExit(f"assemble.py: index.html still names {unrewritten}")

    # The build's name: every file's name (which carries its content) and the
    # files that keep their names.
    digest = hashlib.sha256()
    for name in sorted(names.values()):
        digest.update(name.encode() + b"\0")
    digest.update(page.encode("utf-8"))
    digest.update((out / "manifest.webmanifest").read_bytes())
    build = digest.hexdigest()[:16]
    page = page.replace("@BUILD@", build)
    (out / "index.html").write_text(page, encoding="utf-8")

    files = ["./", "./index.html", "./manifest.webmanifest",
             *(f"./{name}" for name in sorted(names.values()))]
    worker = (web / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@BUILD@", build).replace(
        "@FILES@", ", ".join(json.dumps(name) for name in files))
    (out / "sw.js").write_text(worker, encoding="utf-8")

    for path in sorted(out.iterdir()):
        if path.suffix in COMPRESSED_SUFFIXES:
            compress(path)
    return 0


def prerender(page, description):
    """Writes the texts around the form (the title, the caption, the buttons,
    the pane's and the error box's titles, the site link) into the page as
    the description gives them, so that the first paint shows them before
    the engine arrives; page.js then sets the same texts."""
    texts = {"caption": description["caption"], "pane-title": description["pane"]["title"],
             "error-title": description["title"], "site": description["site"]["text"]}
    for button in description["buttons"]:
        texts[button["key"]] = button["text"]
    for key, text in texts.items():
        pattern = re.compile(r'(<(\w+)\b[^>]*\bid="' + re.escape(key) + r'"[^>]*>)(</\2>)')
        page, count = pattern.subn(lambda m: m.group(1) + html_text(text) + m.group(3), page)
        if count > 1:
            raise SystemExit(f"assemble.py: index.html has {count} elements #{key}")
    page, count = re.subn(r"<title></title>", lambda m: f"<title>{html_text(description['caption'])}</title>",
                          page)
    page = re.sub(r'(<a id="site")', lambda m: f'{m.group(1)} href="{html_attribute(description["site"]["address"])}"',
                  page)
    return page


def html_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def html_attribute(text):
    return (text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
            .replace(">", "&gt;"))


if __name__ == "__main__":
    sys.exit(main())
