#!/usr/bin/env python3
"""Checks the relative links of README.md and docs/*.md: each names a file of the repository,
and its #anchor, if any, a heading of that file (as GitHub makes anchors of headings).
usage: check_links.py SOURCE_DIR [MARKDOWN...]   (default: README.md and docs/*.md)"""

import glob
import os
import re
import sys

LINK = re.compile(r"!?\[(?:[^\]\[]|\[[^\]]*\])*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^```")


def prose_lines(path):
    """The lines of the file outside fenced blocks."""
    inside = False
    with open(path, encoding="utf-8") as stream:
        for number, line in enumerate(stream, 1):
            if FENCE.match(line):
                inside = not inside
            elif not inside:
                yield number, line.rstrip("\n")


def anchors(path):
    found = set()
    for _, line in prose_lines(path):
        match = HEADING.match(line)
        if match:
            text = match.group(1).lower()
            slug = re.sub(r"[^\w\- ]", "", text).replace(" ", "-")
            found.add(slug)
    return found


def check(path):
    problems = []
    for number, line in prose_lines(path):
        # Inline code holds no links.
        for target in LINK.findall(re.sub(r"`[^`]*`", "", line)):
            if re.match(r"^[a-z]+:", target):
                continue
            file_part, _, anchor = target.partition("#")
            linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
            if not os.path.exists(linked):
                problems.append(f"{path}:{number}: {target}: no file {linked}")
            elif anchor and linked.endswith(".md") and anchor not in anchors(linked):
                problems.append(f"{path}:{number}: {target}: no heading #{anchor} in {linked}")
    return problems


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    source = sys.argv[1]
    files = sys.argv[2:] or [os.path.join(source, "README.md")] + sorted(glob.glob(os.path.join(source, "docs", "*.md")))
    problems = [problem for path in files for problem in check(path)]
    for problem in problems:
        print(problem)
    print(f"check_links: {len(files)} files, {len(problems)} broken links")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
