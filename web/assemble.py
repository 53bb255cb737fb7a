#!/usr/bin/env python3
"""Puts the page together in one folder that any static host can serve.

    web/ (page files) + the engine module (brickcalc.js, brickcalc.wasm)
    + assets/*.svg + the report tool's --describe (the manifest's name)
    + render_art (the icons)  -->  OUT/ with sw.js listing every file

The service worker's list and its cache's name are written here, from the
files actually copied, so that a new build replaces the cache of the old one.
"""

import argparse
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

PAGE_FILES = ["index.html", "page.css", "page.js", "form.js", "field_kit.js", "print_sheet.js",
              "page_texts.js"]
# The engine module and its loader, as web/build-module.sh leaves them.
MODULE_FILES = ["engine.js", "brickcalc.js", "brickcalc.wasm"]
ICON_SIZES = [192, 512]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, type=pathlib.Path, help="the source tree")
    parser.add_argument("--module-dir", required=True, type=pathlib.Path)
    parser.add_argument("--report-tool", required=True, help="brickcalc-report (native)")
    parser.add_argument("--render-art", required=True, help="render_art (native)")
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()

    web = args.root / "web"
    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    for name in PAGE_FILES:
        shutil.copy2(web / name, out / name)
    for name in MODULE_FILES:
        shutil.copy2(args.module_dir / name, out / name)
    for svg in sorted((args.root / "assets").glob("*.svg")):
        shutil.copy2(svg, out / svg.name)
    for size in ICON_SIZES:
        subprocess.run(
            [args.render_art, str(size), str(args.root / "assets" / "brickcalc.svg"),
             str(out / f"icon-{size}.png")],
            check=True, env={"QT_QPA_PLATFORM": "offscreen", "PATH": "/usr/bin:/bin"})

    # The manifest's name is the window's title, as the description gives it.
    described = subprocess.run([args.report_tool, "--describe"], check=True,
                               capture_output=True).stdout
    description = json.loads(described)
    manifest = {
        "name": description["title"],
        "lang": "ru",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": "#ece9d8",
        "theme_color": "#ece9d8",
        "icons": [{"src": "brickcalc.svg", "sizes": "any", "type": "image/svg+xml"}] + [
            {"src": f"icon-{size}.png", "sizes": f"{size}x{size}", "type": "image/png",
             "purpose": "any"} for size in ICON_SIZES],
    }
    (out / "manifest.webmanifest").write_text(
        json.dumps(manifest, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")

    files = sorted(p.name for p in out.iterdir() if p.is_file())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        digest.update((out / name).read_bytes())
    worker = (web / "sw.js").read_text(encoding="utf-8")
    listed = ", ".join(json.dumps(f"./{name}") for name in ["", *files])
    worker = worker.replace("@DIGEST@", digest.hexdigest()[:16]).replace("@FILES@", listed)
    (out / "sw.js").write_text(worker, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
