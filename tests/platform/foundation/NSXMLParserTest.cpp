/*
 * Drives NSXMLParser over small byte documents with a Recorder delegate that logs each callback as
 * a line of text. The parse helper builds a parser, attaches a recorder, runs it and bundles the
 * result, log, joined character data and reported error into an Outcome. The tests cover entity
 * and character reference decoding, markup events, a table of faulty documents with their error
 * codes, DTD entity declarations and expansion limits, line-end handling and error position, input
 * encodings, aborting from a callback, weak delegate ownership and CDATA routing.
 */
#include "platform/foundation/NSXMLParser.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

#include <ostream>

// gtest uses this overload to print QString values as quoted UTF-8 in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Records every event as text; gathers character data like the entity converter does.
class Recorder : public NSXMLParserDelegate {
public:
    void parserDidStartDocument(NSXMLParser &) override { events << "start-doc"; }
    void parserDidEndDocument(NSXMLParser &) override { events << "end-doc"; }
    void didStartElement(NSXMLParser &, const QString &name, const NSXMLAttributes &attributes) override
    {
        QString e = "<" + name;
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            e += " " + it.key() + "=" + it.value();
        events << e + ">";
    }
    void didEndElement(NSXMLParser &, const QString &name) override { events << "</" + name + ">"; }
    void foundCharacters(NSXMLParser &, const QString &string) override
    {
        // All text is joined here, so tests do not depend on how the parser splits text into runs.
        characters += string;
        events << "text:" + string;
    }
    void foundComment(NSXMLParser &, const QString &comment) override { events << "comment:" + comment; }
    void foundProcessingInstructionWithTarget(NSXMLParser &, const QString &target, const QString &data) override
    {
        events << "pi:" + target + ":" + data;
    }
    void parseErrorOccurred(NSXMLParser &, const NSXMLParserError &error) override
    {
        // Counting lets tests require exactly one error callback per failed parse.
        ++errors;
        lastError = error;
    }

    QStringList events;
    QString characters;
    int errors = 0;
    NSXMLParserError lastError;
};

struct Outcome {
    bool ok;
    QString characters;
    QStringList events;
    std::optional<NSXMLParserError> error;
    int errorCallbacks;
};

Outcome parse(const QByteArray &document)
{
    auto parser = NSXMLParser::create(document);
    auto recorder = std::make_shared<Recorder>();
    parser->setDelegate(recorder);
    const bool ok = parser->parse();
    // The local shared_ptr keeps the recorder alive through parse(), since the parser holds its
    // delegate weakly.
    return {ok, recorder->characters, recorder->events, parser->parserError(), recorder->errors};
}

// "<d>%@</d>" around the text, as the entity converter wraps it.
QByteArray wrapped(const char *utf8)
{
    return QByteArray("<d>") + utf8 + "</d>";
}

TEST(NSXMLParserTest, DecodesEntitiesAndCharacterReferences)
{
    // Covers predefined entities, decimal and hex references, raw UTF-8, and a character beyond
    // the basic plane given by a hex reference.
    const auto out = parse(wrapped("a &amp; b &lt;c&gt; &#38;&#x26; &apos;&quot; \xe4\xb8\xad &#x1F600; &#20013;"));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.characters, QString::fromUtf8("a & b <c> && '\" 中 😀 中"));
    EXPECT_EQ(out.events.first(), "start-doc");
    EXPECT_EQ(out.events.at(1), "<d>");
    EXPECT_EQ(out.events.at(out.events.size() - 2), "</d>");
    EXPECT_EQ(out.events.last(), "end-doc");
    EXPECT_FALSE(out.error);
}

TEST(NSXMLParserTest, ReportsElementsAttributesCommentsAndInstructions)
{
    const auto out = parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- head -->\n"
                           "<root id='7' title=\"a &amp; b\" lines=\"x\ny&#10;z\">t<br/><b>bold</b><?app go?>"
                           "<![CDATA[<raw> &amp;]]><!--c--></root>\n");
    EXPECT_TRUE(out.ok);
    // The XML declaration gives no event, and comment text keeps its spaces. A raw newline in an
    // attribute becomes a space while &#10; stays a newline. An empty element reports both start
    // and end. CDATA arrives as text with &amp; undecoded. White space outside the root is not
    // reported.
    EXPECT_EQ(out.events, (QStringList{"start-doc", "comment: head ", "<root id=7 lines=x y\nz title=a & b>", "text:t",
                                       "<br>", "</br>", "<b>", "text:bold", "</b>", "pi:app:go", "text:<raw> &amp;",
                                       "comment:c", "</root>", "end-doc"}));
}

TEST(NSXMLParserTest, StopsAtTheFirstFaultAfterReportingTheTextBeforeIt)
{
    // Each row gives the text that must reach foundCharacters before the fault and the error code.
    // For example, "R&D" delivers "R" and then fails at the reference that has no terminating ';'.
    struct Case {
        QByteArray document;
        const char *characters;
        NSXMLParserErrorCode code;
    };
    using C = NSXMLParserErrorCode;
    const Case cases[] = {
        {wrapped("abc &nbsp; def"), "abc ", C::UndeclaredEntity},
        {wrapped("R&D"), "R", C::NameRequired},
        {wrapped("bare & amp"), "bare ", C::NameRequired},
        {wrapped("&amp"), "", C::NameRequired},
        {wrapped("x < y"), "x ", C::NameRequired},
        {wrapped("a&#0;b"), "a", C::InvalidCharacterRef},
        {wrapped("a&#xD800;b"), "a", C::InvalidCharacterRef},
        {wrapped("a&#x110000;b"), "a", C::InvalidCharacterRef},
        {wrapped("a&#;b"), "a", C::InvalidCharacterRef},
        {wrapped("a&#X26;b"), "a", C::InvalidCharacterRef},
        {wrapped("a\x01" "b"), "a", C::InvalidCharacter},
        {wrapped("a]]>b"), "a", C::MisplacedCDATAEndString},
        {wrapped("ok\xff tail"), "ok", C::InvalidEncoding},
        {wrapped("a</e>b"), "a", C::TagNameMismatch},
        {wrapped("<!-- a -- b -->"), "", C::CommentContainsDoubleHyphen},
        {wrapped("<?xml version='1.0'?>"), "", C::MisplacedXMLDeclaration},
        {"<d>unclosed", "unclosed", C::PrematureDocumentEnd},
        {"<d><![CDATA[x</d>", "", C::CDATANotFinished},
        {"<d>one</d><e>two</e>", "one", C::ExtraContent},
        {"<d>one</d>tail", "one", C::ExtraContent},
        {"<d a='1' a='2'/>", "", C::AttributeRedefined},
        {"<d a='<'/>", "", C::LessThanSymbolInAttribute},
        {"<d a=1/>", "", C::AttributeNotStarted},
        {"<d a/>", "", C::AttributeHasNoValue},
        {"<d a='1'b='2'/>", "", C::GTRequired},
        {"", "", C::EmptyDocument},
        {"  \n ", "", C::EmptyDocument},
        {"text", "", C::DocumentStart},
        {"\xef\xbb\xbf<d>x\xc0\xaf</d>", "x", C::InvalidEncoding}, // an overlong "/" is not UTF-8
    };
    // Every faulty document must fail, call parseErrorOccurred exactly once and never report
    // end-doc.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        const auto out = parse(c.document);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.characters, QString::fromUtf8(c.characters));
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->code, c.code) << out.error->description.toStdString();
        EXPECT_EQ(out.errorCallbacks, 1);
        EXPECT_FALSE(out.events.contains("end-doc"));
    }
}

TEST(NSXMLParserTest, DeclaredEntitiesExpandAndExternalOnesReportNothing)
{
    // Only the first declaration of co binds, and entities expand inside attribute values and
    // inside other entities. twice expands through &#38; to "&amp;", which is then read as '&'.
    // The external entity contributes no text. The parameter entity, ELEMENT and ATTLIST are
    // skipped, and the '>' inside the quoted default does not end the ATTLIST.
    const auto out = parse("<!DOCTYPE d [\n"
                           "  <!ENTITY nbsp \"&#160;\">\n"
                           "  <!ENTITY co 'Corp &amp; Co'>\n"
                           "  <!ENTITY nested \"[&co;]\">\n"
                           "  <!ENTITY twice \"&#38;amp;\">\n"
                           "  <!ENTITY co \"ignored: the first declaration binds\">\n"
                           "  <!ENTITY ext SYSTEM \"http://example.invalid/x.xml\">\n"
                           "  <!ENTITY % pe \"p\">\n"
                           "  <!ELEMENT d (#PCDATA)>\n"
                           "  <!ATTLIST d a CDATA \"x>y\">\n"
                           "]>\n"
                           "<d t=\"&nested;\">a&nbsp;b &co; &nested; &twice; [&ext;]</d>");
    ASSERT_TRUE(out.ok) << out.error->description.toStdString();
    EXPECT_EQ(out.characters, QString::fromUtf8("a\u00A0b Corp & Co [Corp & Co] & []"));
    EXPECT_TRUE(out.events.contains("<d t=[Corp & Co]>"));
}

TEST(NSXMLParserTest, EntityLoopsAndExplosionsAreFaults)
{
    // a and b refer to each other, so expanding a never ends.
    const auto loop = parse("<!DOCTYPE d [<!ENTITY a \"x&b;\"><!ENTITY b \"&a;\">]><d>ok &a;</d>");
    EXPECT_FALSE(loop.ok);
    ASSERT_TRUE(loop.error);
    EXPECT_EQ(loop.error->code, NSXMLParserErrorCode::EntityRefLoop);

    // Each level holds ten references to the level below, so l9 would expand to 10^9 copies of
    // "lol", or 3x10^9 characters. The parser reports this as EntityRefLoop as well.
    QByteArray laughs = "<!DOCTYPE d [<!ENTITY l0 \"lol\">";
    for (int k = 1; k <= 9; ++k) {
        laughs += "<!ENTITY l" + QByteArray::number(k) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&l" + QByteArray::number(k - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><d>&l9;</d>";
    const auto bomb = parse(laughs);
    EXPECT_FALSE(bomb.ok);
    ASSERT_TRUE(bomb.error);
    EXPECT_EQ(bomb.error->code, NSXMLParserErrorCode::EntityRefLoop);

    // Only failure is checked here, not the code, for an entity whose value holds markup.
    const auto markup = parse("<!DOCTYPE d [<!ENTITY m \"<i>x</i>\">]><d>&m;</d>");
    EXPECT_FALSE(markup.ok);
}

TEST(NSXMLParserTest, LineEndsAndErrorPosition)
{
    // CRLF and a lone CR both become LF, while the reference &#13; keeps its CR.
    const auto out = parse("<d>a\r\nb\rc&#13;</d>");
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.characters, "a\nb\nc\r");

    auto parser = NSXMLParser::create("<d>\n  line two &bad; after</d>");
    Recorder recorder;
    parser->setDelegate(&recorder);
    EXPECT_FALSE(parser->parse());
    ASSERT_TRUE(parser->parserError());
    EXPECT_EQ(parser->parserError()->lineNumber, 2);
    EXPECT_EQ(parser->parserError()->columnNumber, 17);
    EXPECT_EQ(parser->lineNumber(), 2);
    EXPECT_EQ(recorder.characters, "\n  line two ");
}

TEST(NSXMLParserTest, DocumentEncodings)
{
    // The UTF-16LE input is recognised from its BOM, the Latin-1 input from its declaration, and
    // an unknown encoding name is a fault.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray le = utf16.encode(QString::fromUtf8("<d>中文 &amp; x</d>"));
    EXPECT_EQ(parse(le).characters, QString::fromUtf8("中文 & x"));

    const auto latin1 = parse("<?xml version='1.0' encoding='ISO-8859-1'?><d>caf\xe9</d>");
    EXPECT_TRUE(latin1.ok);
    EXPECT_EQ(latin1.characters, QString::fromUtf8("café"));

    const auto unknown = parse("<?xml version='1.0' encoding='X-NO-SUCH'?><d>x</d>");
    EXPECT_FALSE(unknown.ok);
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->code, NSXMLParserErrorCode::UnknownEncoding);
}

TEST(NSXMLParserTest, DelegateMayAbort)
{
    // Calling abortParsing inside didStartElement ends the parse before stop's end tag or any
    // later text is reported. It also yields DelegateAbortedParse through one error callback.
    class Aborter : public Recorder {
    public:
        void didStartElement(NSXMLParser &parser, const QString &name, const NSXMLAttributes &a) override
        {
            Recorder::didStartElement(parser, name, a);
            if (name == "stop")
                parser.abortParsing();
        }
    };
    auto parser = NSXMLParser::create("<d>a<stop/>b</d>");
    Aborter aborter;
    parser->setDelegate(&aborter);
    EXPECT_FALSE(parser->parse());
    ASSERT_TRUE(parser->parserError());
    EXPECT_EQ(parser->parserError()->code, NSXMLParserErrorCode::DelegateAbortedParse);
    EXPECT_EQ(aborter.errors, 1);
    EXPECT_EQ(aborter.characters, "a");
    EXPECT_FALSE(aborter.events.contains("</stop>"));
}

TEST(NSXMLParserTest, DelegateIsHeldWeakly)
{
    auto parser = NSXMLParser::create("<d>x</d>");
    auto recorder = std::make_shared<Recorder>();
    std::weak_ptr<Recorder> watch = recorder;
    parser->setDelegate(recorder);
    // Only the parser could still hold the recorder now; expired() shows it does not.
    recorder.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(parser->parse()); // no delegate left: the parse still runs

    // A parser reused runs again from the start.
    auto again = std::make_shared<Recorder>();
    parser->setDelegate(again);
    // Each parse() restarts from the beginning of the same document, so two runs deliver "x"
    // twice.
    EXPECT_TRUE(parser->parse());
    EXPECT_TRUE(parser->parse());
    EXPECT_EQ(again->characters, "xx");
}

TEST(NSXMLParserTest, CdataGoesToFoundCdataWhenOverridden)
{
    class CdataRecorder : public Recorder {
    public:
        // With foundCDATA overridden, a CDATA block arrives as raw undecoded bytes and no longer
        // reaches foundCharacters, which gets only "ab".
        void foundCDATA(NSXMLParser &, const QByteArray &block) override { blocks << block; }
        QList<QByteArray> blocks;
    };
    auto parser = NSXMLParser::create("<d>a<![CDATA[<&\xe4\xb8\xad>]]>b</d>");
    CdataRecorder recorder;
    parser->setDelegate(&recorder);
    EXPECT_TRUE(parser->parse());
    EXPECT_EQ(recorder.characters, "ab");
    EXPECT_EQ(recorder.blocks, QList<QByteArray>{QByteArray("<&\xe4\xb8\xad>")});
}

} // namespace
