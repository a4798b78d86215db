#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

class Navigator;
class Clock;

// The composition root: the one place that creates and owns the state holders (notifiers) and
// services shared by screens. A holder is created on first use and kept until discard<T>(), after
// which the next reader gets a fresh one. Tests replace a holder with provide<T>() before the
// first use.
class AppContainer : public QObject {
    Q_OBJECT

public:
    explicit AppContainer(Clock& clock, QObject* parent = nullptr);
    ~AppContainer() override;

    [[nodiscard]] Clock& clock() const { return *m_clock; }
    // Set once by the start-up sequence; the container outlives the router.
    void setRouter(Navigator* router) { m_router = router; }
    [[nodiscard]] Navigator* router() const { return m_router; }

    // The shared holder of type T, created with T(AppContainer&) when T has that constructor and
    // with T() otherwise. A holder with neither (the store, the guide service) must have been
    // provided; asking for it otherwise throws std::logic_error.
    template <class T> T& get() {
        const std::type_index key(typeid(T));
        if (auto alias = m_aliases.find(key); alias != m_aliases.end()) {
            return *static_cast<T*>(alias->second.resolve(*this));
        }
        auto it = m_holders.find(key);
        if (it == m_holders.end()) {
            std::shared_ptr<void> holder;
            if (auto f = m_factories.find(key); f != m_factories.end()) {
                holder = f->second(*this);
            } else {
                holder = adopt(create<T>());
            }
            it = m_holders.emplace(key, std::move(holder)).first;
        }
        return *static_cast<T*>(it->second.get());
    }

    // Whether a holder of type T exists right now (without creating it).
    template <class T> [[nodiscard]] bool has() const {
        return m_holders.count(holderKey(typeid(T))) != 0;
    }

    // Drops the holder of type T; the next get<T>() builds a new one. QObject holders are deleted
    // on the next event loop turn, so a view still bound to the old one unbinds cleanly.
    template <class T> void discard() { m_holders.erase(holderKey(typeid(T))); }

    // Decides how T is created (a fake in tests, a configured instance at start-up).
    template <class T> void provide(std::function<std::unique_ptr<T>(AppContainer&)> factory) {
        m_factories[std::type_index(typeid(T))] = [factory](AppContainer& c) {
            return c.adopt(factory(c));
        };
    }

    // Makes get<Interface>() answer with the container's `Holder` itself (made on first use of
    // either name), so a feature's holder serves other features through a narrow interface and
    // every caller sees the same object; has() and discard() under either name mean that holder.
    template <class Interface, class Holder> void provideAs() {
        static_assert(std::is_base_of_v<Interface, Holder>);
        m_aliases.insert_or_assign(
            std::type_index(typeid(Interface)),
            Alias{std::type_index(typeid(Holder)), [](AppContainer& c) -> void* {
                      return static_cast<Interface*>(&c.get<Holder>());
                  }});
    }

private:
    struct Alias {
        std::type_index holder;
        void* (*resolve)(AppContainer&);
    };

    [[nodiscard]] std::type_index holderKey(std::type_index key) const {
        const auto alias = m_aliases.find(key);
        return alias == m_aliases.end() ? key : alias->second.holder;
    }

    template <class T> std::unique_ptr<T> create() {
        if constexpr (std::is_constructible_v<T, AppContainer&>) {
            return std::make_unique<T>(*this);
        } else if constexpr (std::is_default_constructible_v<T>) {
            return std::make_unique<T>();
        } else {
            throw std::logic_error(std::string("nothing provides ") + typeid(T).name());
        }
    }

    template <class T> std::shared_ptr<void> adopt(std::unique_ptr<T> p) {
        if constexpr (std::is_base_of_v<QObject, T>) {
            return std::shared_ptr<void>(p.release(), [this](void* o) {
                if (m_destroying) {
                    delete static_cast<T*>(o);
                } else {
                    static_cast<T*>(o)->deleteLater();
                }
            });
        } else {
            return std::shared_ptr<void>(p.release(), [](void* o) { delete static_cast<T*>(o); });
        }
    }

    Clock* m_clock;
    Navigator* m_router = nullptr;
    bool m_destroying = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_holders;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(AppContainer&)>>
        m_factories;
    std::unordered_map<std::type_index, Alias> m_aliases;
};
