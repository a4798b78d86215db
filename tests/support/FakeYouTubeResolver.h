#pragma once

#include "core/services/YouTubeResolver.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <stdexcept>

// Stands in for YouTube in tests: searches and manifests answer from tables the test fills, and
// every call is recorded. Nothing leaves the machine. Share one `Script` between the test and the
// resolver it hands to a service.
class FakeYouTubeResolver : public YouTubeResolver {
public:
    struct Script {
        // Search text → ids found; an unknown text finds nothing.
        QMap<QString, QStringList> searches;
        // Video id → muxed streams; an unknown id fails as a video that does not exist.
        QMap<QString, QList<MuxedStream>> manifests;
        bool searchFails = false;
        QStringList searchedFor;
        QStringList manifestsRead;
    };

    explicit FakeYouTubeResolver(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

    QCoro::Task<QStringList> searchVideos(QString query, int limit) override {
        m_script->searchedFor.append(query);
        if (m_script->searchFails) {
            throw std::runtime_error("search failed");
        }
        co_return m_script->searches.value(query).mid(0, limit);
    }

    QCoro::Task<QList<MuxedStream>> muxedStreams(QString videoId) override {
        m_script->manifestsRead.append(videoId);
        if (!m_script->manifests.contains(videoId)) {
            throw std::runtime_error("video unavailable");
        }
        co_return m_script->manifests.value(videoId);
    }

private:
    std::shared_ptr<Script> m_script;
};
