/*
 * Checks the dropping pass and the escaping pass separately on literal input and output. Markup
 * passes through SvgSafeText untouched, as escaping is left to EscapedForXml.
 */
#include "preview/svg_text.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

TEST(SvgSafeText, DropsWhatXmlForbidsAndKeepsEveryOtherCharacter) {
  // The letter stands between the halves, so neither surrogate has its partner beside it and only
  // "a" survives. Built from units because the sequence is not valid text.
  const QChar lone[] = {QChar(0xD800), QChar(u'a'), QChar(0xDC00)};
  const struct {
    QString text;
    QString safe;
  } cases[] = {
      {QString::fromUtf8("a\x01\x1F\x7F\xC2\x85z"), QString::fromUtf8("a\x7F\xC2\x85z")},
      {QStringLiteral("\t\n\r"), QStringLiteral("\t\n\r")},
      {QString(QChar(0xFFFE)) + QChar(0xFFFF) + QChar(0xFFFD), QString(QChar(0xFFFD))},
      {QString(lone, 3), QStringLiteral("a")},
      {QString::fromUtf8("\xF0\x9F\xA4\x96"), QString::fromUtf8("\xF0\x9F\xA4\x96")},
      {QStringLiteral("<&>\"'"), QStringLiteral("<&>\"'")},
  };
  for (const auto& c : cases) EXPECT_EQ(SvgSafeText(c.text), c.safe) << c.text.toStdString();
}

TEST(EscapedForXml, EscapesTheFiveMarkupCharacters) {
  EXPECT_EQ(EscapedForXml(QStringLiteral("<a href=\"x\">Tom & 'J'</a> ]]>")),
            QStringLiteral("&lt;a href=&quot;x&quot;&gt;Tom &amp; &apos;J&apos;&lt;/a&gt; ]]&gt;"));
  EXPECT_EQ(EscapedForXml(QStringLiteral("歩行")), QStringLiteral("歩行"));
  // CR LF becomes two references in the same order, so the pair is not folded into one line end.
  EXPECT_EQ(EscapedForXml(QStringLiteral("a\tb\r\nc")), QStringLiteral("a&#9;b&#13;&#10;c"));
}

}  // namespace
}  // namespace kanbelogen
