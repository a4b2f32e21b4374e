#!/usr/bin/env python3
"""Finds what can go wrong between the sources CMake compiles together.

A unity batch includes several .cpp files into one translation unit, so what
one file meant for itself reaches the files after it. Between the files of
each batch this reports:

  name    a name a file introduces at namespace scope for itself (anything in
          an anonymous namespace, `static`, a const variable, an alias, a
          using-declaration, or a function, type or variable none of its
          project headers declares) that occurs as a word in another file of
          the batch, or in a project header another file includes and it does
          not: it may clash, or quietly win an overload it never did;
  lookup  `using namespace` or a namespace alias at namespace scope in a file
          that has others after it: it changes their lookup;
  macro   a macro a file #defines and does not #undef, or #defines before one
          of its #includes, or a pragma (diagnostic, pack, visibility, options)
          it sets without a push and pop, in a file that has others after it;
  generated  a source the build writes (moc, rcc, QML): it cannot be read
          before it is batched. The moc code a source includes
          ("moc_<Name>.cpp") is read as part of it from the build folder, once
          written: it is reported as unread until then.

The files are read by a tokenizer that drops comments, string literals and
preprocessor lines and follows the braces of namespaces, classes and bodies;
both branches of an #if count, so it errs towards reporting. Batches are read
from the unity_*.cxx files in the build folder (only those of targets under
src/ unless --all). Exit status 1 when anything is found.

    scripts/check-batches.py BUILD_DIR [--all] [--quiet]
"""

import argparse
import json
import os
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr
constinit const_cast continue co_await co_return co_yield decltype default
delete do double dynamic_cast else enum explicit export extern false float for
friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast
requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union
unsigned using virtual void volatile wchar_t while xor xor_eq final override
__attribute__ __declspec
""".split())

TOKEN = re.compile(r"""
    (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<num>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
  | (?P<punct>::|->\*?|\.\.\.|<=>|<<=|>>=|[-+*/%^&|<>=!]=|&&|\|\||\+\+|--|<<|[][(){};,:.<>=+\-*/%^&|~!?\#])
""", re.VERBOSE)


# Where the plain scan has to look closer: newlines (a directive may follow),
# comments, literals, raw literals' prefixes.
_SPECIAL = re.compile(r"""\n|//|/\*|(?:u8|u|U|L)?R"|["']""")
_RAW = re.compile(r'(?:u8|u|U|L)?R"([^(\s]*)\(')
_LINE_START = re.compile(r"[ \t]*")
_BLOCK_IN_DIRECTIVE = re.compile(r"/\*.*?\*/")
_LINE_IN_DIRECTIVE = re.compile(r"//.*")


def strip_source(text):
    """The text without comments and literals, and its preprocessor lines."""
    text = text.replace("\\\n", "")
    out = []
    directives = []  # (line number, directive text)
    n = len(text)
    line = 1
    i = 0
    at_line_start = True
    while i < n:
        if at_line_start:
            at_line_start = False
            blank = _LINE_START.match(text, i).end()
            out.append(text[i:blank])
            i = blank
            if i < n and text[i] == "#":
                end = text.find("\n", i)
                end = n if end < 0 else end
                directive = _LINE_IN_DIRECTIVE.sub("", _BLOCK_IN_DIRECTIVE.sub(" ", text[i:end]))
                directives.append((line, directive))
                i = end
                continue
        m = _SPECIAL.search(text, i)
        if not m:
            out.append(text[i:])
            break
        p = m.start()
        out.append(text[i:p])
        i = p
        tok = m.group(0)
        if tok == "\n":
            out.append("\n")
            line += 1
            i += 1
            at_line_start = True
        elif tok == "//":
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif tok == "/*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            lines = text.count("\n", i, end)
            line += lines
            out.append("\n" * lines)
            i = end
        elif tok[-1] == '"' and tok != '"':
            raw = _RAW.match(text[i:i + 40])
            if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
                close = ")" + raw.group(1) + '"'
                end = text.find(close, i + raw.end())
                end = n if end < 0 else end + len(close)
                lines = text.count("\n", i, end)
                line += lines
                out.append(' "" ' + "\n" * lines)
                i = end
            else:
                out.append(text[i])
                i += 1
        else:
            c = tok
            # A digit separator is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(' "" ')
            i = j + 1
    return "".join(out), directives


def tokenize(code):
    return [m.group(0) for m in TOKEN.finditer(code)]


def is_word(tok):
    return bool(tok) and (tok[0].isalpha() or tok[0] == "_")


def match_close(toks, i, open_, close):
    """Index past the bracket closing the one at toks[i]."""
    depth = 0
    n = len(toks)
    while i < n:
        if toks[i] == open_:
            depth += 1
        elif toks[i] == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return n


def skip_angles(toks, i):
    """Index past the template argument list opening at toks[i] ('<')."""
    depth = 0
    n = len(toks)
    while i < n:
        t = toks[i]
        if t in "([{":
            i = match_close(toks, i, t, {"(": ")", "[": "]", "{": "}"}[t])
            continue
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
        elif t == ">>":
            depth -= 2
        elif t in (";", "}"):
            return i
        i += 1
        if depth <= 0:
            return i
    return n


class FileScan:
    """What one source introduces for itself and what it does to the others."""

    def __init__(self, path, moc_files=None):
        self.path = path
        text = Path(path).read_text(encoding="utf-8", errors="replace")
        # The moc code the file includes is compiled as its own, at its end.
        self.own_lines = text.count("\n") + 1
        self.unread = []
        for name in re.findall(r'^[ \t]*#[ \t]*include[ \t]*["<](moc_[^">]+|[^">]+\.moc)[">]', text, re.M):
            found = (moc_files or {}).get((Path(path).resolve().parent, name))
            if found is None:
                self.unread.append(name)
            else:
                text += "\n" + MOC_STATEMENTS.sub(" ", found.read_text(encoding="utf-8", errors="replace"))
        code, self.directives = strip_source(text)
        self.toks = tokenize(code)
        self.words = {t for t in self.toks if is_word(t)}
        # name -> why it is this file's own
        self.local = {}
        # name -> the alias or using-declaration's tokens: another file that
        # says the same means the same by it
        self.same = {}
        # names declared at namespace scope that a project header may declare
        self.maybe_local = {}
        self.lookup = []  # texts of using-directives and namespace aliases
        self.ns_path = []
        self.macros = []  # (macro, why)
        self._scan_macros()
        self._scan(0, len(self.toks), "global")
        self._drop_declared_in_headers()

    # -- macros ----------------------------------------------------------------
    def _scan_macros(self):
        defined = {}
        last_include = 0
        previous = ""
        for line, d in self.directives:
            m = re.match(r"#\s*(define|undef|include)\s*([A-Za-z_][A-Za-z0-9_]*)?", d)
            guard, previous = previous, d
            if not m:
                continue
            if m.group(1) == "include":
                last_include = line
            elif m.group(1) == "define" and m.group(2):
                # moc's fallbacks for older Qt (Q_CONSTINIT): the Qt it
                # includes first already defines them
                if line > self.own_lines and re.match(r"#\s*ifndef\s+" + m.group(2) + r"\s*$", guard):
                    continue
                defined[m.group(2)] = line
            elif m.group(1) == "undef" and m.group(2):
                first = defined.pop(m.group(2), None)
                if first is not None and first < last_include:
                    self.macros.append((m.group(2), f"#defined on line {first}, before an #include"))
        for name, line in defined.items():
            self.macros.append((name, f"#defined on line {line} and never #undef'd"))
        # pragmas whose state outlasts the file unless it restores it
        depth = {}
        for line, d in self.directives:
            m = re.match(r"#\s*pragma\s+(?:GCC\s+)?(diagnostic|pack|visibility|push_options|pop_options|optimize|target)\b\s*(.*)", d)
            if not m:
                continue
            kind = {"push_options": "options", "pop_options": "options"}.get(m.group(1), m.group(1))
            rest = m.group(2)
            if m.group(1) in ("push_options",) or re.match(r"\(?\s*push\b", rest):
                depth[kind] = depth.get(kind, 0) + 1
            elif m.group(1) in ("pop_options",) or re.match(r"\(?\s*pop\b", rest):
                depth[kind] = depth.get(kind, 0) - 1
            elif depth.get(kind, 0) <= 0:
                self.macros.append((f"#pragma {m.group(1)}", f"on line {line} outside a push and pop"))
        for kind, left in depth.items():
            if left > 0:
                self.macros.append((f"#pragma {kind} push", "never popped"))

    # -- declarations ------------------------------------------------------------
    def _add(self, name, why, scope, specifiers=()):
        if not name or name in KEYWORDS or not is_word(name):
            return
        if scope == "anon":
            self.local.setdefault(name, "in an anonymous namespace")
        elif "static" in specifiers:
            self.local.setdefault(name, "static at namespace scope")
        elif why:
            self.local.setdefault(name, why)
        else:
            self.maybe_local.setdefault(name, "declared at namespace scope")

    def _scan(self, i, end, scope):
        """Reads the declarations of a namespace body toks[i:end]."""
        toks = self.toks
        while i < end:
            t = toks[i]
            if t == ";":
                i += 1
                continue
            if t == "}":
                i += 1
                continue
            if t == "namespace":
                j = i + 1
                names = []
                while j < end and (is_word(toks[j]) or toks[j] == "::") and toks[j] != "inline":
                    if is_word(toks[j]):
                        names.append(toks[j])
                    j += 1
                if j < end and toks[j] == "=":
                    semi = self._find(j, end, ";")
                    self.lookup.append("namespace " + " ".join(toks[i + 1:semi]))
                    if names:
                        self._add(names[0], "a namespace alias", scope)
                        self.same[names[0]] = (tuple(self.ns_path), tuple(toks[i:semi]))
                    i = semi + 1
                    continue
                while j < end and toks[j] != "{":
                    j += 1  # attributes
                close = match_close(toks, j, "{", "}")
                inner = "anon" if not names else ("anon" if scope == "anon" else "named")
                self.ns_path.append("::".join(names))
                self._scan(j + 1, close - 1, inner)
                self.ns_path.pop()
                i = close
                continue
            if t == "inline" and i + 1 < end and toks[i + 1] == "namespace":
                i += 1
                continue
            if t == "extern" and i + 1 < end and toks[i + 1] == '""':
                if i + 2 < end and toks[i + 2] == "{":
                    close = match_close(toks, i + 2, "{", "}")
                    self._scan(i + 3, close - 1, scope)
                    i = close
                else:
                    i += 2
                continue
            if t in ("public", "private", "protected") and i + 1 < end and toks[i + 1] == ":":
                i += 2
                continue
            # A macro standing for a declaration (Q_LOGGING_CATEGORY(...)) needs no ';'.
            if re.fullmatch(r"[A-Z][A-Z0-9_]+", t) and i + 1 < end and toks[i + 1] == "(":
                close = match_close(toks, i + 1, "(", ")")
                if close >= end or toks[close] in (";",) or is_word(toks[close]) or toks[close] in ("}", "#"):
                    i = close
                    continue
            i = self._declaration(i, end, scope)

    def _find(self, i, end, what):
        toks = self.toks
        while i < end and toks[i] != what:
            if toks[i] in "([{":
                i = match_close(toks, i, toks[i], {"(": ")", "[": "]", "{": "}"}[toks[i]])
                continue
            i += 1
        return min(i, end)

    def _declaration(self, i, end, scope):
        """Reads one declaration at namespace scope; returns the index after it."""
        toks = self.toks
        start = i
        if toks[i] == "template":
            i += 1
            if i < end and toks[i] == "<":
                i = skip_angles(toks, i)
            # an explicit instantiation or a specialisation of another's name
            if i < end and toks[i - 1] == "template":
                return self._find(i, end, ";") + 1
        if i < end and toks[i] == "using":
            semi = self._find(i, end, ";")
            body = toks[i + 1:semi]
            if body and body[0] == "namespace":
                self.lookup.append("using namespace " + "".join(body[1:]))
            elif len(body) >= 2 and is_word(body[0]) and body[1] == "=":
                self._add(body[0], "an alias", scope)
                self.same[body[0]] = (tuple(self.ns_path), tuple(toks[start:semi]))
            elif body:
                words = [w for w in body if is_word(w) and w != "typename"]
                if words:
                    self._add(words[-1], "a using-declaration", scope)
                    self.same[words[-1]] = (tuple(self.ns_path), tuple(toks[start:semi]))
            return semi + 1
        if i < end and toks[i] == "typedef":
            semi = self._find(i, end, ";")
            body = toks[i + 1:semi]
            name = None
            # typedef void (*Name)(...); or typedef T Name;
            for k, w in enumerate(body):
                if w == "(" and k + 2 < len(body) and body[k + 1] == "*" and is_word(body[k + 2]):
                    name = body[k + 2]
                    break
            if name is None:
                words = [w for w in body if is_word(w) and w not in KEYWORDS]
                name = words[-1] if words else None
            self._add(name, "an alias", scope)
            self.same[name] = (tuple(self.ns_path), tuple(toks[start:semi]))
            return semi + 1
        if i < end and toks[i] in ("static_assert",):
            return self._find(i, end, ";") + 1
        specifiers = set()
        j = i
        # decl-specifiers and the type, up to the declarator's name
        while j < end:
            t = toks[j]
            if t in ("static", "inline", "constexpr", "const", "extern", "thread_local",
                     "constinit", "consteval", "mutable", "volatile", "friend"):
                specifiers.add(t)
                j += 1
                continue
            if t in ("class", "struct", "union", "enum"):
                return self._class(j, end, scope, specifiers)
            if t == "[" and j + 1 < end and toks[j + 1] == "[":
                j = match_close(toks, j, "[", "]")
                continue
            if t in ("__attribute__", "alignas", "decltype", "__declspec"):
                j += 1
                if j < end and toks[j] == "(":
                    j = match_close(toks, j, "(", ")")
                continue
            break
        return self._declarators(j, end, scope, specifiers, start)

    def _class(self, j, end, scope, specifiers):
        toks = self.toks
        kind = toks[j]
        j += 1
        scoped = False
        if kind == "enum" and j < end and toks[j] in ("class", "struct"):
            scoped = True
            j += 1
        while j < end and toks[j] == "[" and j + 1 < end and toks[j + 1] == "[":
            j = match_close(toks, j, "[", "]")
        while j < end and toks[j] in ("__attribute__", "alignas"):
            j += 1
            if j < end and toks[j] == "(":
                j = match_close(toks, j, "(", ")")
        name = None
        qualified = False
        k = j
        while k < end and (is_word(toks[k]) or toks[k] == "::") and toks[k] not in ("final",):
            if toks[k] == "::":
                qualified = True
            elif toks[k] not in KEYWORDS:
                name = toks[k]
            k += 1
        if k < end and toks[k] == "<":
            k = skip_angles(toks, k)  # a specialisation of a template
            qualified = True
        # up to its body, or the end of a declaration that only names it
        while k < end and toks[k] not in ("{", ";", "=", "(") :
            if toks[k] == "<":
                k = skip_angles(toks, k)
                continue
            k += 1
        if k < end and toks[k] == "{":
            close = match_close(toks, k, "{", "}")
            if not qualified:
                self._add(name, None, scope, specifiers)
            if kind == "enum" and not scoped:
                body = toks[k + 1:close - 1]
                expect = True
                depth = 0
                for w in body:
                    if w in "([{":
                        depth += 1
                    elif w in ")]}":
                        depth -= 1
                    elif depth == 0 and w == ",":
                        expect = True
                        continue
                    if expect and depth == 0 and is_word(w):
                        self._add(w, None, scope, specifiers)
                        expect = False
                    elif depth == 0 and w == "=":
                        expect = False
            # struct X { ... } x, y;
            return self._declarators(close, end, scope, specifiers, close, after_type=True)
        if k < end and toks[k] == ";":
            # only a forward declaration: it means something only inside this file
            if scope == "anon" and not qualified:
                self._add(name, None, scope, specifiers)
            return k + 1
        # `struct X x = ...;` or a function returning `struct X`
        return self._declarators(j, end, scope, specifiers, j)

    def _declarators(self, j, end, scope, specifiers, start, after_type=False):
        toks = self.toks
        k = j
        name = None
        qualified = False
        is_operator = False
        angle = 0
        while k < end:
            t = toks[k]
            if t == "<" and angle >= 0 and k > start and (is_word(toks[k - 1]) or toks[k - 1] == ">"):
                k = skip_angles(toks, k)
                continue
            if t == "operator":
                is_operator = True
            if t in ("(", "=", "{", ";", "[", ",", ":") and not (t == "(" and toks[k - 1] in ("decltype", "__attribute__", "alignas", "noexcept")):
                break
            if t == "(" :
                k = match_close(toks, k, "(", ")")
                continue
            if is_word(t) and t not in KEYWORDS:
                name = t
                qualified = k > start and toks[k - 1] == "::"
            k += 1
        if k >= end:
            return end
        t = toks[k]
        const_var = "const" in specifiers or "constexpr" in specifiers
        if t == "(" and not is_operator and not after_type and name:
            # a function, or a variable initialised in parentheses
            close = match_close(toks, k, "(", ")")
            m = close
            # what follows the parameters decides which it was
            while m < end and toks[m] not in ("{", ";", "=", ":", ","):
                if toks[m] == "(":
                    m = match_close(toks, m, "(", ")")
                    continue
                if toks[m] == "<":
                    m = skip_angles(toks, m)
                    continue
                m += 1
            if not qualified:
                linkage = None
                if "static" in specifiers:
                    linkage = "static at namespace scope"
                self._add(name, linkage, scope, specifiers)
            if m < end and toks[m] == "{":
                return match_close(toks, m, "{", "}")
            if m < end and toks[m] == ":":
                # a constructor's member initialisers, then its body
                m += 1
                while m < end:
                    if toks[m] == "{" and toks[m - 1] in (")", "}", "..."):
                        return match_close(toks, m, "{", "}")
                    if toks[m] in "({":
                        m = match_close(toks, m, toks[m], ")" if toks[m] == "(" else "}")
                        continue
                    if toks[m] == ";":
                        return m + 1
                    m += 1
                return end
            if m < end and toks[m] == "=":
                # = default, = delete, = 0
                return self._find(m, end, ";") + 1
            return self._rest(m, end, scope, specifiers, const_var)
        if is_operator:
            # operators are found by the types of their operands
            m = k
            while m < end and toks[m] not in ("{", ";"):
                if toks[m] in "([":
                    m = match_close(toks, m, toks[m], ")" if toks[m] == "(" else "]")
                    continue
                m += 1
            if m < end and toks[m] == "{":
                return match_close(toks, m, "{", "}")
            return m + 1
        # a variable
        if name and not qualified and not after_type:
            linkage = None
            if "extern" in specifiers:
                linkage = None
            elif "inline" not in specifiers and const_var:
                linkage = "a const variable"
            self._add(name, linkage, scope, specifiers)
        return self._rest(k, end, scope, specifiers, const_var)

    def _rest(self, k, end, scope, specifiers, const_var):
        """The declaration's initialisers and further declarators, up to ';'."""
        toks = self.toks
        expect_name = toks[k] == "," if k < end else False
        while k < end:
            t = toks[k]
            if t == ";":
                return k + 1
            if t in "([{":
                k = match_close(toks, k, t, {"(": ")", "[": "]", "{": "}"}[t])
                continue
            if t == ",":
                expect_name = True
                k += 1
                continue
            if expect_name:
                while k < end and toks[k] in ("*", "&", "&&", "const"):
                    k += 1
                if k < end and is_word(toks[k]) and k + 1 < end and toks[k + 1] in ("=", ";", ",", "{", "["):
                    linkage = "a const variable" if const_var and "inline" not in specifiers and "extern" not in specifiers else None
                    self._add(toks[k], linkage, scope, specifiers)
                expect_name = False
                continue
            k += 1
        return end

    # -- what the headers declare --------------------------------------------------
    def _drop_declared_in_headers(self):
        """A name a project header of this file declares is not this file's own."""
        words = set()
        seen = set()
        todo = [Path(self.path)]
        while todo:
            f = todo.pop()
            own = f == Path(self.path)
            for h in _includes(f, self.directives if own else None):
                if h not in seen:
                    seen.add(h)
                    words |= header_words(h)
                    todo.append(h)
        # what this file sees of the project's headers when compiled alone
        self.header_words = words
        for name, why in self.maybe_local.items():
            if name not in words and name not in self.local:
                self.local[name] = "declared here and in none of its headers"


_header_cache = {}
_includes_cache = {}


def _includes(f, directives=None):
    """The project headers f includes with quotes, as found from its folder
    or src/. A header's are kept: most are met from hundreds of files."""
    if directives is None and f in _includes_cache:
        return _includes_cache[f]
    found = []
    for line, d in (header_directives(f) if directives is None else directives):
        m = _QUOTED_INCLUDE.match(d)
        if not m:
            continue
        for base in (f.parent, ROOT / "src"):
            h = (base / m.group(1)).resolve()
            if h.is_file():
                found.append(h)
                break
    if directives is None:
        _includes_cache[f] = found
    return found


_QUOTED_INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')


def _header(path):
    if path not in _header_cache:
        code, directives = strip_source(path.read_text(encoding="utf-8", errors="replace"))
        _header_cache[path] = ({t for t in tokenize(code) if is_word(t)}, directives)
    return _header_cache[path]


def header_words(path):
    return _header(path)[0]


def header_directives(path):
    return _header(path)[1]


def read_targets(build, everything):
    """{target folder: [[source, ...] per batch, in CMake's order]}."""
    # The compile commands name the batches of the last configure; older
    # unity files may be left beside them.
    commands = json.loads((Path(build) / "compile_commands.json").read_text())
    units = {Path(c["file"]) for c in commands if re.search(r"/Unity/unity_[0-9]+_cxx\.cxx$", c["file"])}
    targets = {}
    for unity in units:
        rel = unity.relative_to(build).as_posix()
        if not everything and not rel.startswith("src/"):
            continue
        index = int(re.search(r"unity_([0-9]+)_cxx", unity.name).group(1))
        sources = re.findall(r'^#include "([^"]+)"', unity.read_text(), re.M)
        targets.setdefault(unity.parent.parent, {})[index] = sources
    return {t: [b[k] for k in sorted(b)] for t, b in targets.items()}


def moc_files(build):
    """{(source folder, "moc_<Name>.cpp" or "<Name>.moc"): the file} of the
    moc code the build wrote for sources to include, keyed by the folder of
    the file moc read (its dependency file names it first)."""
    found = {}
    for dep in Path(build).glob("**/*_autogen/include*/*.d"):
        moc = dep.with_suffix("")
        if not re.fullmatch(r"moc_.+\.cpp|.+\.moc", moc.name) or not moc.is_file():
            continue
        head = dep.read_text(encoding="utf-8", errors="replace").split(None, 2)
        if len(head) > 1:
            found[(Path(head[1]).resolve().parent, moc.name)] = moc
    return found


# Qt's macros that stand for pragmas (balanced within moc's code) or nothing.
MOC_STATEMENTS = re.compile(r"\b(QT_BEGIN_MOC_NAMESPACE|QT_END_MOC_NAMESPACE|QT_WARNING_PUSH|QT_WARNING_POP|QT_WARNING_DISABLE_[A-Z_]+)\b")


class Checker:
    def __init__(self, build):
        self.build = build
        self.scans = {}
        self.moc_files = moc_files(build)

    def scan(self, source):
        if source not in self.scans:
            self.scans[source] = FileScan(source, self.moc_files)
        return self.scans[source]

    def generated(self, source):
        return Path(source).is_relative_to(self.build) or not Path(source).is_file()

    def hazards(self, batch):
        """[(file to blame, text)] for one batch."""
        found = []
        made = [s for s in batch if self.generated(s)]
        for s in made:
            found.append((s, f"generated: {os.path.relpath(s, ROOT)} is written by the build, unread"))
        sources = [s for s in batch if s not in made]
        if len(batch) < 2:
            return found
        for s in sources:
            for name in self.scan(s).unread:
                found.append((s, f"generated: {os.path.relpath(s, ROOT)} includes {name}, not written yet, unread"))
        for idx, s in enumerate(batch):
            if s in made:
                continue
            f = self.scan(s)
            rel = os.path.relpath(s, ROOT)
            for other in sources:
                if other == s:
                    continue
                g = self.scan(other)
                orel = os.path.relpath(other, ROOT)
                for name in sorted(set(f.local) & g.words):
                    # the same alias or using-declaration in the same namespace
                    if name in f.same and g.same.get(name) == f.same[name]:
                        continue
                    found.append((s, f"name: {rel}: '{name}' ({f.local[name]}) also occurs in {orel}"))
                # a project header the other file brings in, which this one
                # never met compiled alone
                for name in sorted((set(f.local) - g.words) & (g.header_words - f.header_words)):
                    found.append((s, f"name: {rel}: '{name}' ({f.local[name]}) also occurs in a header of {orel}"))
            if idx + 1 < len(batch):
                for text in f.lookup:
                    found.append((s, f"lookup: {rel}: '{text}' at namespace scope, with files after it"))
                for name, why in f.macros:
                    found.append((s, f"macro: {rel}: '{name}' {why}, with files after it"))
        return found

    def separate(self, batches):
        """The fewest sources found greedily whose compiling alone leaves the
        target's batches (as CMake forms them anew) without a hazard."""
        size = max(len(b) for b in batches)
        order = [s for b in batches for s in b]
        alone = set()
        while True:
            left = [s for s in order if s not in alone]
            chunks = [left[k:k + size] for k in range(0, len(left), size)]
            blame = {}
            for chunk in chunks:
                for s, _ in self.hazards(chunk):
                    blame[s] = blame.get(s, 0) + 1
            if not blame:
                return sorted(alone)
            alone.add(max(sorted(blame), key=lambda s: blame[s]))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", help="the build folder")
    ap.add_argument("--all", action="store_true", help="the tests' and benchmarks' batches too")
    ap.add_argument("--quiet", action="store_true", help="only the count")
    ap.add_argument("--separate", action="store_true",
                    help="name, per target, sources to compile alone so that none is left")
    args = ap.parse_args()
    build = Path(args.build).resolve()
    targets = read_targets(build, args.all)
    if not targets:
        print(f"no unity batches under {build} (batching off?)")
        return 0
    checker = Checker(build)
    if args.separate:
        for target in sorted(targets):
            alone = checker.separate(targets[target])
            if alone:
                print(f"{target.relative_to(build).as_posix()}:")
                for s in alone:
                    print(f"  {os.path.relpath(s, ROOT)}")
        return 0
    found = []
    batches = 0
    files = 0
    for target in sorted(targets):
        for index, batch in enumerate(targets[target]):
            batches += 1
            files += len(batch)
            where = f"{target.relative_to(build).as_posix()}/Unity/unity_{index}_cxx.cxx"
            found += [f"{where}: {text}" for _, text in checker.hazards(batch)]
    if not args.quiet:
        for line in found:
            print(line)
    print(f"{len(found)} hazards in {batches} batches of {files} files")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
