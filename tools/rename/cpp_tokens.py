"""A small C++ lexer: splits a source into identifier, string, comment and other tokens.

Enough of the language to tell names from what only looks like them: string and character
literals (with prefixes and raw strings), comments, preprocessor lines are ordinary tokens.
"""
import re

_RAW_START = re.compile(r'(?:u8|u|U|L)?R"([^()\\ \t\n]{0,16})\(')
_STRING_START = re.compile(r"(?:u8|u|U|L)?(['\"])")
_IDENT = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
_NUMBER = re.compile(r"[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*")


def tokens(text):
    """Yields (kind, text) for the whole source; kinds: ident, string, comment, other."""
    i, n = 0, len(text)
    other_start = 0

    def flush(upto):
        if upto > other_start:
            yield ("other", text[other_start:upto])

    while i < n:
        c = text[i]
        end = None
        kind = None
        if c == "/" and text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            kind = "comment"
        elif c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            kind = "comment"
        else:
            m = _RAW_START.match(text, i)
            if m:
                close = ")" + m.group(1) + '"'
                end = text.find(close, m.end())
                end = n if end < 0 else end + len(close)
                kind = "string"
            else:
                m = _STRING_START.match(text, i)
                if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_") or m.start(1) > i):
                    quote = m.group(1)
                    j = m.end()
                    while j < n and text[j] != quote and text[j] != "\n":
                        j += 2 if text[j] == "\\" else 1
                    end = min(j + 1, n)
                    kind = "string"
                elif c.isdigit():
                    m = _NUMBER.match(text, i)
                    end = m.end()
                    kind = "other"
                else:
                    m = _IDENT.match(text, i)
                    if m:
                        end = m.end()
                        kind = "ident"
        if kind is None:
            i += 1
            continue
        yield from flush(i)
        yield (kind, text[i:end])
        i = end
        other_start = i
    yield from flush(n)
