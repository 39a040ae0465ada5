"""The tokens of a C or C++ source file as the preprocessor reads them, as
far as the tree's checks need them: the directives of its logical lines and
its string literals, adjacent ones joined.

Lines are read as the compiler reads them: a backslash at the end of a line
joins the next one to it, each comment is one space (a block comment over
several lines joins them), and a raw string literal keeps its lines inside
it. A directive is a logical line whose first token is # (or its digraph
%:). Line numbers are those of the file as written.
"""
import bisect
import re

# The files gcc and clang read as C or C++: those compiled as sources, and
# the headers and fragments sources include (.inc, .ipp, .tcc and the
# like). A file the tree includes under another name is read as well by
# the checks that follow includes.
compiled_extensions = (".c", ".cc", ".cp", ".cpp", ".cxx", ".c++", ".C", ".CPP")
header_extensions = (".h", ".hh", ".hp", ".hpp", ".hxx", ".h++", ".H", ".HPP", ".inc", ".inl", ".ipp", ".tcc",
                     ".tpp", ".txx")
extensions = compiled_extensions + header_extensions


def is_source(name):
    """Whether a file's name is one the compilers read as C or C++."""
    return name.endswith(extensions)

_prefix = r"(?:u8|u|U|L)?"
_token = re.compile(
    r"(?P<nl>\n)"
    r"|(?P<comment>//[^\n]*|/\*.*?(?:\*/|\Z))"
    r"|(?P<raw>" + _prefix + r'R"(?P<delim>[^()\\\s"]{0,16})\((?P<body>.*?)\)(?P=delim)")'
    r"|(?P<string>" + _prefix + r'"(?P<text>(?:[^"\\\n]|\\.)*)"?)'
    r"|(?P<char>" + _prefix + r"'(?:[^'\\\n]|\\.)*'?)"
    # A number, with its digit separators (1'000) and exponent signs.
    r"|(?P<number>\.?[0-9](?:[A-Za-z0-9_.]|'[A-Za-z0-9_]|[eEpP][+-])*)"
    r"|(?P<word>[A-Za-z_][A-Za-z0-9_]*)"
    r"|(?P<space>[ \t\f\v\r]+)"
    r"|(?P<hash>#|%:)"
    r"|(?P<other>.)",
    re.S)

_escape = re.compile(r"\\(x[0-9a-fA-F]+|[0-7]{1,3}|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|.)", re.S)
_simple_escapes = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v", "e": "\x1b"}


def _unescaped(body):
    """The characters an ordinary literal's body stands for."""

    def one(m):
        e = m.group(1)
        if e[0] in "xuU" and len(e) > 1:
            return chr(min(int(e[1:], 16), 0x10FFFF))
        if e[0] in "01234567":
            return chr(int(e, 8))
        return _simple_escapes.get(e, e)

    return _escape.sub(one, body) if "\\" in body else body


class Source:
    """One file's text with its lines joined as the preprocessor joins them,
    and the tokens of that text."""

    def __init__(self, text):
        self.splices = []
        if "\\\n" in text or "\\\r\n" in text:
            pieces, at = [], 0
            for m in re.finditer(r"\\\r?\n", text):
                pieces.append(text[at:m.start()])
                at = m.end()
                self.splices.append(sum(len(p) for p in pieces))
            pieces.append(text[at:])
            text = "".join(pieces)
        self.text = text
        self.newlines = [m.start() for m in re.finditer(r"\n", text)]
        self._tokens = None

    def line(self, pos):
        """The line of the file as written where a position of the joined
        text lies."""
        return bisect.bisect_left(self.newlines, pos) + 1 + bisect.bisect_right(self.splices, pos)

    def tokens(self):
        """The (kind, match) of every token, spaces and comments included."""
        if self._tokens is None:
            self._tokens = [(m.lastgroup, m) for m in _token.finditer(self.text)]
        return self._tokens

    def directives(self):
        """(line, name, operand) of each directive: the line of its #, its
        name (include, include_next, import, define...) and the rest of its
        logical line with each comment one space, stripped."""
        found = []
        at_start, current = True, None
        for kind, m in self.tokens():
            if kind == "nl":
                if current is not None:
                    found.append((current[0], current[1], "".join(current[2]).strip()))
                at_start, current = True, None
                continue
            if current is not None:
                if current[1] is None:
                    if kind == "word":
                        current[1] = m.group(0)
                    elif kind not in ("space", "comment"):
                        current[1] = ""
                        current[2].append(m.group(0))
                else:
                    current[2].append(" " if kind == "comment" else m.group(0))
                continue
            if kind in ("space", "comment"):
                continue
            if at_start and kind == "hash":
                current = [self.line(m.start()), None, []]
            at_start = False
        if current is not None:
            found.append((current[0], current[1], "".join(current[2]).strip()))
        return [(line, name or "", operand) for line, name, operand in found]

    def string_literals(self):
        """(line, text) of every string literal outside comments and
        character literals, adjacent literals joined into the one the
        compiler makes of them (a suffix written right after a literal, as
        in "x"s, ends nothing); escapes stand for their characters, a raw
        literal for its body. A directive's literals join only within its
        line."""
        found = []
        current = None
        in_directive, at_start = False, True
        for kind, m in self.tokens():
            if kind == "raw" or kind == "string":
                text = m.group("body") if kind == "raw" else _unescaped(m.group("text"))
                if current is None:
                    current = [self.line(m.start()), text, m.end()]
                else:
                    current[1] += text
                    current[2] = m.end()
            elif kind in ("space", "comment") or (kind == "nl" and not in_directive):
                pass
            elif kind == "word" and current is not None and m.start() == current[2]:
                current[2] = m.end()
            else:
                if current is not None:
                    found.append((current[0], current[1]))
                    current = None
            if kind == "nl":
                in_directive, at_start = False, True
            elif kind == "hash" and at_start:
                in_directive = True
            if kind not in ("nl", "space", "comment"):
                at_start = False
        if current is not None:
            found.append((current[0], current[1]))
        return found
