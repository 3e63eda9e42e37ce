#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace orvex::flexgrid {

// The sinks attached to one event source (the grid, the DataGrid control), and the one way its events
// reach them. A handler may do anything inside any event: change or reload the source, attach or detach
// sinks, destroy a sink (which detaches itself). The rule that makes this safe:
//   - every raise calls the sinks attached when it began, in the order they were attached;
//   - a sink detached during a raise is not called again in it (nor in any raise around it);
//   - a sink attached during a raise is called from the next raise on;
//   - the source keeps no reference, pointer or iterator into its rows or columns across a raise: what it
//     needs after the raise it reads again, and checks again.
// The source does not own its sinks. A sink is attached once; attaching it again changes nothing.
template <class Sink>
class EventSinks {
    struct List {
        std::vector<Sink*> Sinks;  // in the order attached; a sink detached during a raise leaves nullptr
        int Raising = 0;           // raises under way (a handler's action may raise again)
    };

public:
    // Keeps a sink attached for as long as it lives: it detaches the sink when it goes (or on
    // Disconnect), and does nothing once the source has gone.
    class [[nodiscard]] Connection {
    public:
        Connection() = default;
        Connection(Connection&& other) noexcept
            : list_(std::move(other.list_)), sink_(std::exchange(other.sink_, nullptr)) {}
        Connection& operator=(Connection&& other) noexcept {
            if (this != &other) {
                Disconnect();
                list_ = std::move(other.list_);
                sink_ = std::exchange(other.sink_, nullptr);
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { Disconnect(); }

        // True while the sink is attached through this connection and the source lives.
        bool Connected() const { return sink_ != nullptr && !list_.expired(); }
        void Disconnect() {
            if (auto list = list_.lock()) Detach(*list, std::exchange(sink_, nullptr));
            list_.reset();
            sink_ = nullptr;
        }

    private:
        friend class EventSinks;
        Connection(const std::shared_ptr<List>& list, Sink* sink) : list_(list), sink_(sink) {}

        std::weak_ptr<List> list_;
        Sink* sink_ = nullptr;
    };

    EventSinks() = default;
    EventSinks(const EventSinks&) = delete;
    EventSinks& operator=(const EventSinks&) = delete;

    void Attach(Sink* sink) {
        if (!sink) return;
        for (Sink* attached : list_->Sinks) {
            if (attached == sink) return;
        }
        list_->Sinks.push_back(sink);
    }
    Connection Connect(Sink& sink) {
        Attach(&sink);
        return Connection(list_, &sink);
    }
    void Detach(Sink* sink) { Detach(*list_, sink); }

    bool Empty() const { return list_->Sinks.empty(); }

    // Calls fn(sink) for each sink, by the rule above.
    template <class Fn>
    void Raise(Fn&& fn) {
        if (list_->Sinks.empty()) return;
        // The list stays until the raise ends, whatever a handler does to its source.
        const std::shared_ptr<List> list = list_;
        const size_t count = list->Sinks.size();
        struct Raising {
            List& Of;
            explicit Raising(List& list) : Of(list) { ++Of.Raising; }
            ~Raising() {
                if (--Of.Raising == 0) std::erase(Of.Sinks, nullptr);
            }
        } raising(*list);
        for (size_t i = 0; i < count; ++i) {
            if (Sink* sink = list->Sinks[i]) fn(*sink);
        }
    }

private:
    static void Detach(List& list, Sink* sink) {
        for (Sink*& attached : list.Sinks) {
            if (attached == sink && sink) attached = nullptr;
        }
        // During a raise the slots keep their places: the raise under way counts them by position.
        if (list.Raising == 0) std::erase(list.Sinks, nullptr);
    }

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace orvex::flexgrid
