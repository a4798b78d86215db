#pragma once

#include "GuideRenderer.h"
#include "ProviderSimConfig.h"
#include "SimAnswer.h"
#include "SimCatalogue.h"

#include <map>
#include <string>

// player_api.php: the account check and the catalogue actions, with the credentials checked the
// way panels do it (a refused account still answers 200, with auth 0).
class XtreamApi {
public:
    XtreamApi(const ProviderSimConfig& config, const SimCatalogue& catalogue,
              const GuideRenderer& guide);

    void setPort(int port) { m_port = port; }
    [[nodiscard]] SimAnswer handle(const std::map<std::string, std::string>& query) const;
    [[nodiscard]] bool credentialsMatch(const std::string& user, const std::string& pass) const;

private:
    [[nodiscard]] std::string accountJson() const;

    ProviderSimConfig m_config;
    const SimCatalogue& m_catalogue;
    const GuideRenderer& m_guide;
    int m_port = 0;
};
