"""Outside checks of generated web pages, with Debian's html5lib and tinycss2.

  web_check.py html PAGE.html NODE [EXPECT]
      parses the page with html5lib in strict mode, checks that every id stands once, and
      hands every inline script and every on* handler text to `NODE --check`. EXPECT holds
      one JSON array per line:
        ["attr", id, name, value]   the element id has the attribute with exactly that value
        ["text", id, value]         the element id's text content is exactly value (text
                                    nodes of blanks only left out, the ends stripped)
        ["count", tag, n]           the page has n elements of that tag
        ["ids", [id, ...]]          each id is present
        ["scriptHas", text]         some inline script holds the text
        ["options", id, [[v, t]...]] the select id's options: values and texts, in order
        ["selected", id, value]     the select id has one option marked selected, of that value
  web_check.py css RULES.css
      parses every line as one style rule with tinycss2 and fails on any parse error.
Prints "OK" and exits 0, or prints the failures and exits 1.
"""
import json
import os
import subprocess
import sys
import tempfile

import html5lib
import tinycss2

NS = "{http://www.w3.org/1999/xhtml}"


def local(tag):
    return tag[len(NS):] if isinstance(tag, str) and tag.startswith(NS) else tag


def node_check(node, sources):
    """Each (label, text) through node --check; the failures as texts. The texts go in one
    file, each its own function, and only a failing file is checked piece by piece."""
    def compiles(d, name, text):
        path = os.path.join(d, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        r = subprocess.run([node, "--check", path], capture_output=True, text=True)
        return r.returncode == 0, r.stderr.strip()[-400:]

    with tempfile.TemporaryDirectory() as d:
        whole = "".join("function _z_check%d(){\n%s\n}\n" % (i, t) for i, (_, t) in enumerate(sources))
        if compiles(d, "all.js", whole)[0]:
            return []
        bad = []
        for i, (label, text) in enumerate(sources):
            ok, err = compiles(d, "s%d.js" % i, text)
            if not ok:
                bad.append("%s does not compile: %s\n%s" % (label, err, text[:300]))
        return bad or ["the texts compile one by one but not together"]


def check_html(page, node, expect):
    fails = []
    with open(page, "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True)
    try:
        root = parser.parse(data, transport_encoding="utf-8")
    except Exception as e:  # html5lib raises ParseError in strict mode
        print("parse error: %s" % e)
        line = getattr(e, "args", [""])
        return 1
    ids = {}
    sources = []
    scripts = []
    counts = {}
    for el in root.iter():
        tag = local(el.tag)
        if not isinstance(tag, str):
            continue
        counts[tag] = counts.get(tag, 0) + 1
        i = el.get("id")
        if i is not None:
            if i in ids:
                fails.append("id %r stands more than once" % i)
            ids[i] = el
        for name, value in el.attrib.items():
            if name.lower().startswith("on"):
                sources.append(("handler %s of <%s id=%r>" % (name, tag, i),
                                "(function(event){\n%s\n});\n" % value))
        if tag == "script" and not el.get("src"):
            text = el.text or ""
            scripts.append(text)
            sources.append(("script %d" % len(scripts), text))
    fails += node_check(node, sources)
    for line in expect:
        what = line[0]
        if what == "attr":
            el = ids.get(line[1])
            got = None if el is None else el.get(line[2])
            if got != line[3]:
                fails.append("attribute %s of %r is %r, not %r" % (line[2], line[1], got, line[3]))
        elif what == "text":
            el = ids.get(line[1])
            got = None if el is None else "".join(t for t in el.itertext() if t.strip()).strip()
            if got != line[2]:
                fails.append("text of %r is %r, not %r" % (line[1], got, line[2]))
        elif what == "count":
            if counts.get(line[1], 0) != line[2]:
                fails.append("%d <%s> elements, not %d" % (counts.get(line[1], 0), line[1], line[2]))
        elif what == "ids":
            for i in line[1]:
                if i not in ids:
                    fails.append("no element with the id %r" % i)
        elif what == "options":
            el = ids.get(line[1])
            got = None if el is None else [[o.get("value"), "".join(o.itertext())]
                                           for o in el.iter(NS + "option")]
            if got != line[2]:
                fails.append("options of %r are %r, not %r" % (line[1], got, line[2]))
        elif what == "selected":
            el = ids.get(line[1])
            got = [] if el is None else [o.get("value") for o in el.iter(NS + "option")
                                         if o.get("selected") is not None]
            if got != [line[2]]:
                fails.append("selected options of %r are %r, not [%r]" % (line[1], got, line[2]))
        elif what == "scriptHas":
            if not any(line[1] in s for s in scripts):
                fails.append("no script holds %r" % line[1])
    return report(fails)


def check_css(path):
    fails = []
    with open(path, encoding="utf-8") as f:
        lines = [l for l in f.read().split("\n") if l.strip()]
    for n, line in enumerate(lines, 1):
        rules = tinycss2.parse_stylesheet(line, skip_whitespace=True, skip_comments=True)
        if len(rules) != 1 or rules[0].type != "qualified-rule":
            fails.append("line %d is not one rule: %r" % (n, line))
            continue
        for r in rules:
            if r.type == "error":
                fails.append("line %d: %s" % (n, r.message))
        decls = tinycss2.parse_declaration_list(rules[0].content, skip_whitespace=True, skip_comments=True)
        if not decls:
            fails.append("line %d has no declaration" % n)
        for d in decls:
            if d.type == "error":
                fails.append("line %d: %s" % (n, d.message))
            elif d.type != "declaration":
                fails.append("line %d: %s is no declaration" % (n, d.type))
    return report(fails)


def report(fails):
    if fails:
        print("\n".join(fails))
        return 1
    print("OK")
    return 0


def main(argv):
    if len(argv) >= 4 and argv[1] == "html":
        expect = []
        if len(argv) > 4:
            with open(argv[4], encoding="utf-8") as f:
                expect = [json.loads(l) for l in f if l.strip()]
        return check_html(argv[2], argv[3], expect)
    if len(argv) == 3 and argv[1] == "css":
        return check_css(argv[2])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
