#pragma once
// Decodes the XML entities and character references of a text by parsing it as the content of a one-element
// document and gathering the character data; markup in the text is dropped, and an ill-formed text gives the
// character data before the fault. The gathered text is never emptied: a converter used twice returns the text
// of both conversions.

#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSXMLParser.h"

#include <QString>

#include <memory>

class KXEntitiesConverter : public NSObject, public NSXMLParserDelegate {
public:
    NS_CLASS_NAME(KXEntitiesConverter)

    // -init: an empty resultString.
    static std::shared_ptr<KXEntitiesConverter> create();

    // -convertEntiesInString: parses "<d>TEXT</d>" (UTF-8, lossy) to its end on the calling thread and returns
    // resultString as it stands afterwards.
    QString convertEntiesInString(const QString &text);

    // -parser:foundCharacters: appends to resultString in the order the parser reports.
    void foundCharacters(NSXMLParser &parser, const QString &string) override;

    const QString &resultString() const { return resultString_; }
    void setResultString(const QString &resultString) { resultString_ = resultString; }

protected:
    friend class NSObject; // NSObject::make
    KXEntitiesConverter() = default;

private:
    QString resultString_;
};
