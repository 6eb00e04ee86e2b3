// The script parser on any bytes read as a script file is: faults name a line of the script, and messages stay
// short and free of control characters whatever the input holds.

#include "FuzzSupport.h"

#include "platform/host/ScriptParser.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString source = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ScriptParser::Error error;
    const auto steps = ScriptParser::parse(source, &error);
    if (steps) {
        FUZZ_CHECK(error.message.isEmpty(), "success carries no message");
        for (const ScriptStep &step : *steps)
            FUZZ_CHECK(step.line >= 1 && step.line <= source.count(QLatin1Char('\n')) + 1, "steps name their line");
        return 0;
    }
    FUZZ_CHECK(error.line >= 1 && error.line <= source.count(QLatin1Char('\n')) + 1, "faults name their line");
    FUZZ_CHECK(!error.message.isEmpty(), "faults say why");
    FUZZ_CHECK(error.message.size() <= 4 * ScriptParser::kExcerptLength + 200, "messages are short");
    for (const QChar c : error.message)
        FUZZ_CHECK(c.category() != QChar::Other_Control, "messages hold no control characters");
    return 0;
}
