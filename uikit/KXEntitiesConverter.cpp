#include "uikit/KXEntitiesConverter.h"

std::shared_ptr<KXEntitiesConverter> KXEntitiesConverter::create()
{
    return NSObject::make<KXEntitiesConverter>();
}

QString KXEntitiesConverter::convertEntiesInString(const QString &text)
{
    const QString document = QStringLiteral("<d>") + text + QStringLiteral("</d>");
    const auto parser = NSXMLParser::create(document.toUtf8());
    // The converter outlives the parse: it runs to its end before this returns.
    parser->setDelegate(static_cast<NSXMLParserDelegate *>(this));
    parser->parse();
    return resultString_;
}

void KXEntitiesConverter::foundCharacters(NSXMLParser &, const QString &string)
{
    resultString_ += string;
}
