/*
 * Describes the device for the whole process: system name, model and idiom come from constants,
 * while system version and name are stored strings that the host may overwrite and that a screen
 * reset puts back to the defaults below.
 */
#pragma once
// The device: what it reports of itself. The host sets the system version (design default "7.1").

#include "platform/foundation/NSObject.h"

#include <QString>

#include <memory>

enum UIUserInterfaceIdiom { UIUserInterfaceIdiomPhone, UIUserInterfaceIdiomPad };

class UIDevice : public NSObject {
public:
    NS_CLASS_NAME(UIDevice)

    static std::shared_ptr<UIDevice> currentDevice();

    QString systemVersion() const { return systemVersion_; }
    void setSystemVersion(const QString &version) { systemVersion_ = version; }
    QString systemName() const { return QStringLiteral("iPhone OS"); }
    QString model() const { return QStringLiteral("iPhone"); }
    QString localizedModel() const { return model(); }
    QString name() const { return name_; }
    void setName(const QString &name) { name_ = name; }
    // Always the phone idiom; no path here returns the pad value.
    UIUserInterfaceIdiom userInterfaceIdiom() const { return UIUserInterfaceIdiomPhone; }

protected:
    friend class NSObject; // NSObject::make
    UIDevice() = default;

private:
    QString systemVersion_ = QStringLiteral("7.1");
    QString name_ = QStringLiteral("iPhone");
};
