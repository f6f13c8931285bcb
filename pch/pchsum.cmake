# Writes the checksum ccache reads instead of the precompiled header itself
# (pch_external_checksum). The header embeds the absolute path of its checkout,
# so hashing it would keep two checkouts of the tree from sharing a single hit;
# what decides its content is the header's text, the compiler and Qt.
file(MD5 "${PCH_HEADER}" header_md5)
file(WRITE "${PCH_SUM}" "${header_md5} ${COMPILER_VERSION} ${QT_VERSION}\n")
