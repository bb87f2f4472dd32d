#!/usr/bin/env python3
"""Fails when a source file includes across a layer rule: arrows point down only.

usage: include_rules.py SOURCE_ROOT
"""
import pathlib
import re
import sys

# What each layer may not include: folders of the repository, and outside headers that draw or
# play sound (only the view does that).
VIEW_HEADERS = re.compile(r"^(SDL|SDL2/|GL/|GLES|glad|imgui|backends/imgui|AL/|al\.h|alc\.h)")
ABOVE_ENGINE = ["app", "render", "game", "meta", "services", "content", "sim", "console"]
RULES = {
    # The SDK stand-ins stand on the engine, beside it: the engine never sees them.
    "engine": {"folders": ABOVE_ENGINE + ["sdk"], "view": True},
    "sdk": {"folders": ABOVE_ENGINE, "view": True},
    # game/ and meta/ are one layer, the game.
    "game": {"folders": ["app", "render", "services", "console", "sim"], "view": True},
    "meta": {"folders": ["app", "render", "sim", "console"], "view": True},
    "services": {"folders": ["app", "render", "game", "meta", "sim", "console"], "view": True},
    # content is a plain library; it may use the service utilities.
    "content": {"folders": ["app", "render", "game", "meta", "sim", "console"], "view": True,
                "services_only": "services/utils/"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def violations(root):
    for layer, rule in RULES.items():
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp", ".cc", ".inl"):
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                header = m.group(2)
                top = header.split("/", 1)[0]
                where = f"{path.relative_to(root)}:{number}"
                if top in rule["folders"]:
                    yield f"{where}: {layer}/ includes {header} from {top}/, a layer above or beside it"
                elif top == "services" and "services_only" in rule and not header.startswith(rule["services_only"]):
                    yield f"{where}: {layer}/ includes {header}; of the service layer only {rule['services_only']} is allowed"
                elif rule["view"] and VIEW_HEADERS.match(header):
                    yield f"{where}: {layer}/ includes {header}; only render/ draws or plays sound"


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    if not (root / "engine").is_dir():
        print(f"include_rules: {root} has no engine/ folder", file=sys.stderr)
        return 2
    found = list(violations(root))
    for v in found:
        print(v)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
