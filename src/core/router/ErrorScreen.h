#pragma once

#include "core/ui/Screen.h"

// The page shown for a path no route matches. Its one button leads home.
class ErrorScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(QString message READ message CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    explicit ErrorScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] QString message() const;
    KeyResult handleKey(const KeyPress& key) override;

    Q_INVOKABLE void goHome();
};
