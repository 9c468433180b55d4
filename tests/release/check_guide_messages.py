#!/usr/bin/env python3
"""The guides list exactly the message boxes the programs show.

A message box of the programs is a call `Show(text, title, MessageIcon::..., ...)` in the
sources (the one interface both programs show boxes through). A box is known by the opening
of its text: the string literal it begins with, up to the first part the program fills in,
line breaks read as blanks. The opening is found where the text begins:
  - a string literal in the call itself;
  - a constant or local variable (its initialiser, each branch of a `? :`);
  - a parameter of the function around the call (the arguments at each call of it);
  - a function that returns the text (what its `return` statements begin with).
A call whose text begins in none of these ways fails the check with its place, so no box is
ever left out unseen.

A guide lists a message as an element of class "meldung"; its opening is its text up to the
first "…" (the parts the program fills in). Each box must be listed in each guide, and each
listed message must be a box.

    check_guide_messages.py --source DIR [--without TEXT] GUIDE.html...

--without checks as if the guides had that message taken out: the test of this test.
"""
import argparse
import html
import os
import re
import sys

PROGRAM_FOLDERS = ["wizard", "installer", "launcher", "logo", "translator", "platform", "common"]
FILLED_IN = "…"
# Tokens after which a name with "(" is called; after any other (a type) it is declared.
CALL_CONTEXT = {"{", "}", ";", ")", ",", "(", "=", "return", "else", ":", "?", "!", "&&", "||",
                ".", "->"}

STRING = r'"(?:[^"\\\n]|\\.)*"'
TOKEN = re.compile(r'\s+|//[^\n]*|/\*.*?\*/|' + STRING + r"|'(?:[^'\\\n]|\\.)*'|"
                   r"[A-Za-z_][\w:]*|\d\w*|::|->|.", re.S)


def tokens(text):
    return [t for t in TOKEN.findall(text) if not t.isspace() and not t.startswith(("//", "/*"))]


def split_top(toks, separator):
    """Splits a token list at `separator` outside brackets."""
    parts, depth, current = [], 0, []
    for t in toks:
        if t in "([{":
            depth += 1
        elif t in ")]}":
            depth -= 1
        if t == separator and depth == 0:
            parts.append(current)
            current = []
        else:
            current.append(t)
    parts.append(current)
    return parts


def closing(toks, at):
    """Index of the bracket that closes the one at `at`."""
    depth = 0
    for i in range(at, len(toks)):
        if toks[i] in "([{":
            depth += 1
        elif toks[i] in ")]}":
            depth -= 1
            if depth == 0:
                return i
    return len(toks) - 1


def literal_text(toks):
    """The text of the adjacent string literals a token list begins with, or None."""
    pieces = []
    for t in toks:
        if not t.startswith('"'):
            break
        escapes = {"n": "\n", "r": "\r", "t": "\t"}
        pieces.append(re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(1)), t[1:-1]))
    return "".join(pieces) if pieces else None


def wording(text):
    """A message as it reads: blanks for line breaks, one FILLED_IN for each run of parts
    filled in, none at the end (a list of files or the system's text)."""
    text = re.sub(r"\s*" + FILLED_IN + r"\s*", " " + FILLED_IN + " ", text)
    text = re.sub(FILLED_IN + r"(\s*" + FILLED_IN + ")+", FILLED_IN, " ".join(text.split()))
    return text.removesuffix(FILLED_IN).strip()


class Sources:
    def __init__(self, root):
        self.files = {}
        for folder in PROGRAM_FOLDERS:
            for base, _, names in os.walk(os.path.join(root, folder)):
                for name in sorted(names):
                    if name.endswith((".cpp", ".h")):
                        path = os.path.join(base, name)
                        with open(path, encoding="utf-8") as source:
                            self.files[os.path.relpath(path, root)] = source.read()
        self.toks = {path: tokens(text) for path, text in self.files.items()}

    def boxes(self):
        """(file, token index, text tokens) of each message box call."""
        for path, toks in self.toks.items():
            for i in range(len(toks) - 1):
                if toks[i] == "Show" and toks[i + 1] == "(" and (i == 0 or toks[i - 1] in (".", "->")):
                    end = closing(toks, i + 1)
                    args = split_top(toks[i + 2:end], ",")
                    if len(args) >= 3 and any(t.startswith("MessageIcon::") for t in args[2]):
                        yield path, i, args[0]

    def line_of(self, path, index):
        """The source line of a token, for failure messages."""
        text, toks, at = self.files[path], self.toks[path], 0
        for t in toks[:index + 1]:
            at = text.find(t, at) + len(t)
        return text.count("\n", 0, at) + 1

    def function_around(self, path, index):
        """(name, parameter names, body start) of the function whose body holds a token."""
        toks = self.toks[path]
        depth = 0
        for i in range(index, -1, -1):
            if toks[i] == "}":
                depth += 1
            elif toks[i] == "{":
                if depth == 0:
                    j = i - 1
                    while j >= 0 and toks[j] in ("const", "override", "noexcept"):
                        j -= 1
                    if toks[j] == ")":
                        depth_p, k = 0, j
                        while k >= 0:
                            if toks[k] == ")":
                                depth_p += 1
                            elif toks[k] == "(":
                                depth_p -= 1
                                if depth_p == 0:
                                    break
                            k -= 1
                        if k > 0 and re.match(r"[A-Za-z_]", toks[k - 1]):
                            params = [p[-1] for p in split_top(toks[k + 1:j], ",") if p]
                            return toks[k - 1].split("::")[-1], params, i
                else:
                    depth -= 1
        return None, [], 0

    def resolve(self, path, index, expr, seen=()):
        """The wordings the text expression can have, or None when its beginning cannot be
        told: the literals joined, with FILLED_IN for each part the program fills in."""
        operands = split_top(expr, "+")
        heads = self.beginning(path, index, operands[0], seen)
        if heads is None:
            return None
        tail = "".join(literal_text(o) if o and all(t.startswith('"') for t in o)
                       else FILLED_IN for o in operands[1:])
        return [head + tail for head in heads]

    def beginning(self, path, index, first, seen):
        while first and first[0] == "(" and closing(first, 0) == len(first) - 1:
            first = first[1:-1]
        branches = split_top(first, "?")
        if len(branches) == 2:
            results = []
            for branch in split_top(branches[1], ":"):
                found = self.resolve(path, index, branch, seen)
                if found is None:
                    return None
                results += found
            return results
        text = literal_text(first)
        if text is not None:
            return [text]
        if not first or not re.match(r"[A-Za-z_]", first[0]) or (first[0], path) in seen:
            return None
        name, seen = first[0], seen + ((first[0], path),)
        if len(first) > 1 and first[1] == "(":
            return self.returned_by(name.split("::")[-1], seen)
        return self.variable(path, index, name.split("::")[-1], seen)

    def variable(self, path, index, name, seen):
        function, params, body = self.function_around(path, index)
        # A local, a parameter, then a constant of this file or of any header or source.
        found = self.definition(path, range(body, index), name, seen)
        if found is not None:
            return found
        if name in params:
            return self.arguments_of(function, params.index(name), seen)
        for place, ptoks in self.toks.items():
            found = self.definition(place, range(len(ptoks)), name, seen)
            if found is not None:
                return found
        return None

    def definition(self, place, span, name, seen):
        """What the first definition of `name` among the tokens of `span` resolves to:
        `name = ...;` or `name{...}`, neither a member access nor an argument."""
        toks = self.toks[place]
        for i in span:
            if toks[i] != name or i + 1 >= len(toks) or toks[i + 1] not in ("=", "{") \
                    or i == 0 or toks[i - 1] in (".", "->", "(", ","):
                continue
            if toks[i + 1] == "{":
                return self.resolve(place, i, toks[i + 2:closing(toks, i + 1)], seen)
            end = i + 2
            while end < len(toks) and toks[end] != ";":
                end = closing(toks, end) + 1 if toks[end] in "([{" else end + 1
            return self.resolve(place, i, toks[i + 2:end], seen)
        return None

    def arguments_of(self, function, position, seen):
        results = []
        for path, toks in self.toks.items():
            for i in range(len(toks) - 1):
                if toks[i].split("::")[-1] == function and toks[i + 1] == "(":
                    end = closing(toks, i + 1)
                    if i > 0 and toks[i - 1] not in CALL_CONTEXT:
                        continue  # its declaration or definition, after a type
                    args = split_top(toks[i + 2:end], ",")
                    if position < len(args):
                        found = self.resolve(path, i, args[position], seen)
                        if found is None:
                            return None
                        results += found
        return results or None

    def returned_by(self, function, seen):
        results = []
        for path, toks in self.toks.items():
            for i in range(len(toks) - 1):
                if toks[i].split("::")[-1] == function and toks[i + 1] == "(":
                    end = closing(toks, i + 1)
                    j = end + 1
                    while j < len(toks) and toks[j] in ("const", "override", "noexcept"):
                        j += 1
                    if j < len(toks) and toks[j] == "{":
                        body_end = closing(toks, j)
                        for k in range(j, body_end):
                            if toks[k] == "return":
                                stop = k + 1
                                while toks[stop] != ";":
                                    stop += 1
                                found = self.resolve(path, k, toks[k + 1:stop], seen)
                                if found is None:
                                    return None
                                results += found
        return results or None


def guide_messages(path):
    with open(path, encoding="utf-8") as guide:
        text = guide.read()
    found = []
    for match in re.finditer(r'<(\w+)[^>]*\bclass="meldung"[^>]*>(.*?)</\1>', text, re.S):
        inner = html.unescape(re.sub(r"<[^>]+>", "", match.group(2)))
        found.append(wording(inner))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--without", default="")
    parser.add_argument("guides", nargs="+")
    args = parser.parse_args()

    sources = Sources(args.source)
    shown, failures = {}, []
    for path, index, expr in sources.boxes():
        place = f"{path}:{sources.line_of(path, index)}"
        found = sources.resolve(path, index, expr)
        if found is None:
            failures.append(f"{place}: the text of this message box ({' '.join(expr)}) does not "
                            "begin with a string literal, a constant, a parameter or a function "
                            "returning one, so no guide can be checked against it")
            continue
        for text in found:
            shown.setdefault(wording(text), []).append(place)
    if not shown:
        failures.append(f"no message box found in {args.source}")
    for guide in args.guides:
        name = os.path.basename(guide)
        listed = [m for m in guide_messages(guide) if m != args.without]
        for text, places in sorted(shown.items()):
            if text not in listed:
                failures.append(f"{name} lacks the message \"{text}\" that {', '.join(places)} "
                                f"shows: list it as <span class=\"meldung\">{text}</span> (with "
                                f"{FILLED_IN} where the program fills in a name or a cause)")
        for text in sorted(set(listed) - set(shown)):
            failures.append(f"{name} lists the message \"{text}\", which no message box of the "
                            "programs begins with: take it out, or write it as the program does")
        print(f"{name}: {len(set(listed) & set(shown))} messages checked")
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
