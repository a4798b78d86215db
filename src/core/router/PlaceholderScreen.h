#pragma once

#include "core/ui/Screen.h"

// Stands in for a route whose screen is not built yet: it names its path and obeys Back.
class PlaceholderScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    using Screen::Screen;
};
