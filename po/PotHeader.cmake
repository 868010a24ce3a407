# Puts the header in front of the joined template, as a translator's tools expect it.
file(READ "${BODY}" body)
# msgcat's own header (it carries the charset the pieces were joined in) gives way to ours.
string(FIND "${body}" "\n\n" end)
math(EXPR end "${end} + 2")
string(SUBSTRING "${body}" ${end} -1 body)
file(WRITE "${OUTPUT}" "# Zafirella's words, for translators. Made from the sources at build time; do not edit.
# A new language: msginit -i zafirella.pot -l CODE -o po/CODE.po (see po/README.md).
msgid \"\"
msgstr \"\"
\"Project-Id-Version: Zafirella ${VERSION}\\n\"
\"Language: \\n\"
\"MIME-Version: 1.0\\n\"
\"Content-Type: text/plain; charset=UTF-8\\n\"
\"Content-Transfer-Encoding: 8bit\\n\"

${body}")
