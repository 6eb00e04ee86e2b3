// The event-driven XML parser on any bytes, with a delegate that takes every event and aborts the parse at the
// event chosen by the input's last byte.

#include "FuzzSupport.h"

#include "platform/foundation/NSXMLParser.h"

namespace {

// Counts every delegate event and aborts the parse when the count reaches abortAt_; it also checks
// element nesting and error positions as the events come.
class Recorder : public NSXMLParserDelegate {
public:
    explicit Recorder(int abortAt) : abortAt_(abortAt) {}

    void didStartElement(NSXMLParser &parser, const QString &name, const NSXMLAttributes &attributes) override
    {
        depth_ += 1;
        event(parser, name.size() + attributes.size());
    }
    void didEndElement(NSXMLParser &parser, const QString &name) override
    {
        depth_ -= 1;
        // An end event with no matching start would take the depth below zero.
        FUZZ_CHECK(depth_ >= 0, "elements end no more often than they start");
        event(parser, name.size());
    }
    void foundCharacters(NSXMLParser &parser, const QString &string) override { event(parser, string.size()); }
    void foundComment(NSXMLParser &parser, const QString &comment) override { event(parser, comment.size()); }
    void foundProcessingInstructionWithTarget(NSXMLParser &parser, const QString &target, const QString &data) override
    {
        event(parser, target.size() + data.size());
    }
    void parseErrorOccurred(NSXMLParser &parser, const NSXMLParserError &error) override
    {
        FUZZ_CHECK(error.lineNumber >= 1 && error.columnNumber >= 1, "errors have a position");
        errors_ += 1;
    }

    int errors() const { return errors_; }

private:
    void event(NSXMLParser &parser, qsizetype weight)
    {
        total_ += weight;
        // Events are counted from 1, so an abortAt_ of 0 or -1 is never reached. With a last byte
        // of 3, the parse is aborted during the third event.
        if (++events_ == abortAt_)
            parser.abortParsing();
    }

    int abortAt_;
    int events_ = 0;
    int depth_ = 0;
    int errors_ = 0;
    qsizetype total_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A last byte of 16 or more gives -1, so that input is parsed to its end.
    const int abortAt = size && data[size - 1] < 16 ? data[size - 1] : -1;
    Recorder recorder(abortAt);
    auto parser = NSXMLParser::create(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    parser->setDelegate(&recorder);
    const bool ok = parser->parse();
    // This must hold for an aborted parse too.
    FUZZ_CHECK(ok == !parser->parserError().has_value(), "a parse fails exactly when it has an error");
    // Counts calls of parseErrorOccurred, whether the parse failed on its own or was aborted.
    FUZZ_CHECK(recorder.errors() <= 1, "at most one error is reported");
    return 0;
}
