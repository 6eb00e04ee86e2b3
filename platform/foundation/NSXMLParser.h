#pragma once
// An event-driven XML parser with the platform's NSXMLParser behaviour: character data, entity references and
// character references are reported decoded through foundCharacters (possibly in several pieces), and the parse
// stops at the first fault, after reporting the character data read before it. Namespace processing is off:
// element names are reported as written. External entities are not loaded; a reference to one reports nothing.
// Entities declared in the document's internal subset are expanded (their text must hold no markup).

#include "platform/foundation/NSObject.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

class NSXMLParser;

enum class NSXMLParserErrorCode {
    InternalError,
    EmptyDocument,              // no root element
    DocumentStart,              // text before the root element
    PrematureDocumentEnd,       // the document ends inside an element or markup
    InvalidEncoding,            // bytes that are not text in the document's encoding
    UnknownEncoding,
    InvalidCharacter,           // a character XML does not allow
    InvalidCharacterRef,        // &#...; naming no allowed character, or not closed by ';'
    NameRequired,               // '<' or '&' not followed by a name
    UndeclaredEntity,           // &name; neither predefined nor declared
    EntityRefLoop,              // an entity that refers to itself, or expands beyond the size limit
    NotWellBalanced,            // markup in an entity's text
    LessThanSymbolInAttribute,
    AttributeNotStarted,        // attribute value not in quotes
    AttributeNotFinished,
    AttributeHasNoValue,
    AttributeRedefined,
    GTRequired,
    TagNameMismatch,
    CommentNotFinished,
    CommentContainsDoubleHyphen,
    ProcessingInstructionNotFinished,
    MisplacedXMLDeclaration,
    XMLDeclNotFinished,
    DOCTYPEDeclNotFinished,
    CDATANotFinished,
    MisplacedCDATAEndString,    // "]]>" in character data
    ExtraContent,               // anything but comments and processing instructions after the root element
    DelegateAbortedParse,
};

struct NSXMLParserError {
    NSXMLParserErrorCode code = NSXMLParserErrorCode::InternalError;
    QString description;
    long lineNumber = 0;   // 1-based
    long columnNumber = 0; // 1-based, in UTF-16 units
};

using NSXMLAttributes = QMap<QString, QString>;

// NSXMLParserDelegate: every callback is optional.
class NSXMLParserDelegate {
public:
    virtual ~NSXMLParserDelegate() = default;
    virtual void parserDidStartDocument(NSXMLParser &parser) {}
    virtual void parserDidEndDocument(NSXMLParser &parser) {}
    virtual void didStartElement(NSXMLParser &parser, const QString &elementName, const NSXMLAttributes &attributes) {}
    virtual void didEndElement(NSXMLParser &parser, const QString &elementName) {}
    virtual void foundCharacters(NSXMLParser &parser, const QString &string) {}
    // The content of a CDATA section as UTF-8; by default it goes to foundCharacters.
    virtual void foundCDATA(NSXMLParser &parser, const QByteArray &block);
    virtual void foundComment(NSXMLParser &parser, const QString &comment) {}
    virtual void foundProcessingInstructionWithTarget(NSXMLParser &parser, const QString &target, const QString &data) {}
    virtual void parseErrorOccurred(NSXMLParser &parser, const NSXMLParserError &error) {}
};

class NSXMLParser : public NSObject {
public:
    NS_CLASS_NAME(NSXMLParser)

    // initWithData: — the document's bytes: UTF-8 unless a byte-order mark or the XML declaration says
    // otherwise.
    static std::shared_ptr<NSXMLParser> create(const QByteArray &data);

    // The delegate is held weakly, as the platform holds it, and kept alive while a parse runs. The raw form is
    // for a delegate that outlives the parse by construction (one that parses with itself as the delegate).
    void setDelegate(std::weak_ptr<NSXMLParserDelegate> delegate);
    void setDelegate(NSXMLParserDelegate *delegate);

    // Runs the whole parse on the calling thread; false when a fault stopped it or the delegate aborted it.
    bool parse();
    // From a delegate callback: stops the parse after the callback returns.
    void abortParsing();

    std::optional<NSXMLParserError> parserError() const;
    // The position the parse has reached (during callbacks: about where the reported item ends).
    long lineNumber() const;
    long columnNumber() const;

protected:
    friend class NSObject; // NSObject::make
    explicit NSXMLParser(QByteArray data);

private:
    struct Reader;
    QByteArray data_;
    std::weak_ptr<NSXMLParserDelegate> weakDelegate_;
    NSXMLParserDelegate *rawDelegate_ = nullptr;
    bool aborted_ = false;
    std::optional<NSXMLParserError> error_;
    const QString *text_ = nullptr; // the decoded document while a parse runs
    qsizetype position_ = 0;
    long line_ = 0;
    long column_ = 0;
};
