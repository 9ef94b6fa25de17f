#!/usr/bin/env python3
"""Fills a picture template's {{key}} placeholders: expand_template.py <template.svg> <out.svg> key=value...

Every placeholder must get a value and every value must be used, so that a typo in variants.tsv shows up
as a build error naming the row instead of as a wrongly coloured picture."""
import os
import re
import sys


def main(argv):
    if len(argv) < 3:
        print("usage: expand_template.py <template.svg> <out.svg> key=value...", file=sys.stderr)
        return 2
    template, out, pairs = argv[1], argv[2], argv[3:]
    picture = os.path.basename(out)[:-4] + ".png" if out.endswith(".svg") else os.path.basename(out)
    label = f"picture '{picture}' (images/variants.tsv) from template '{template}'"
    values = {}
    for pair in pairs:
        if "=" not in pair:
            print(f"asset error: {label}: '{pair}' is not key=value", file=sys.stderr)
            return 1
        key, value = pair.split("=", 1)
        values[key.strip()] = value
    try:
        with open(template, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        print(f"asset error: {label}: cannot read the template ({e.strerror})", file=sys.stderr)
        return 1
    used = set()
    missing = []

    def fill(m):
        key = m.group(1).strip()
        if key not in values:
            missing.append(key)
            return m.group(0)
        used.add(key)
        return values[key]

    text = re.sub(r"\{\{([^{}]+)\}\}", fill, text)
    if missing:
        print(f"asset error: {label}: no value for {', '.join(sorted(set(missing)))}", file=sys.stderr)
        return 1
    unused = sorted(set(values) - used)
    if unused:
        print(f"asset error: {label}: the template has no placeholder {', '.join(unused)}", file=sys.stderr)
        return 1
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
