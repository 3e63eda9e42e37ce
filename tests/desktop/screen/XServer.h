#pragma once
// The X server a test program runs on (the Xvfb that xvfb-run starts for it), watched and read through
// xcb: top-level windows as they appear, their titles and pixels, and the close request of a frame.
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvex::desktop::testing {

// The X server, watched for top-level windows that appear.
class XServer {
public:
    XServer() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~XServer() { xcb_disconnect(connection_); }
    bool Connected() const { return xcb_connection_has_error(connection_) == 0; }

    // The next top-level window mapped on the screen (0 when none comes within the limit).
    xcb_window_t NextMappedWindow(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
                if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (mapped->event == root_ && !mapped->override_redirect) return mapped->window;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return 0;
            pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
            if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) return 0;
        }
    }

    std::string Title(xcb_window_t window) { return Property(window, "_NET_WM_NAME"); }

    // Whether the window's _NET_WM_WINDOW_TYPE lists the type (such as "_NET_WM_WINDOW_TYPE_UTILITY").
    bool HasWindowType(xcb_window_t window, const char* type) {
        const std::string types = Property(window, "_NET_WM_WINDOW_TYPE");
        const xcb_atom_t wanted = Atom(type);
        for (size_t at = 0; at + sizeof(xcb_atom_t) <= types.size(); at += sizeof(xcb_atom_t)) {
            xcb_atom_t atom;
            std::memcpy(&atom, types.data() + at, sizeof atom);
            if (atom == wanted) return true;
        }
        return false;
    }

    // What the close box of the window's frame sends: WM_DELETE_WINDOW by WM_PROTOCOLS.
    void RequestClose(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    // The window's pixels as 0xRRGGBB, row by row (empty when the window cannot be read).
    struct Picture {
        int Width = 0, Height = 0;
        std::vector<uint32_t> Pixels;
        uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
    };
    Picture Grab(xcb_window_t window) {
        Picture picture;
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (geometry == nullptr) return picture;
        picture.Width = geometry->width;
        picture.Height = geometry->height;
        std::free(geometry);
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(picture.Width),
                          static_cast<uint16_t>(picture.Height), ~0u),
            nullptr);
        if (image == nullptr) return {};
        const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
        const auto count = static_cast<size_t>(xcb_get_image_data_length(image)) / sizeof(uint32_t);
        if (count >= static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height)) {
            picture.Pixels.assign(data, data + static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height));
            for (uint32_t& pixel : picture.Pixels) pixel &= 0xFFFFFFu;
        }
        std::free(image);
        return picture;
    }

    // Where the window's top-left corner is on the screen.
    std::pair<int, int> Position(xcb_window_t window) {
        std::pair<int, int> place{0, 0};
        if (auto* at = xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0),
                                                       nullptr)) {
            place = {at->dst_x, at->dst_y};
            std::free(at);
        }
        return place;
    }

    // Lays a plain window of one colour (0xRRGGBB) over the window, then takes it away again, as another
    // program's window that the person moves away: what was under it must be drawn again by its program.
    void CoverAndUncover(xcb_window_t window, uint32_t color) {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        if (geometry != nullptr && at != nullptr) {
            const xcb_window_t cover = xcb_generate_id(connection_);
            const uint32_t values[] = {color, 1};  // background, override-redirect
            xcb_create_window(connection_, XCB_COPY_FROM_PARENT, cover, root_, at->dst_x, at->dst_y, geometry->width,
                              geometry->height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                              XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
            xcb_map_window(connection_, cover);
            xcb_clear_area(connection_, 0, cover, 0, 0, 0, 0);
            std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));  // drawn now
            xcb_destroy_window(connection_, cover);
            xcb_flush(connection_);
        }
        std::free(geometry);
        std::free(at);
    }

    // How many of the window's pixels have exactly the colour (0xRRGGBB); -1 when it cannot be read.
    int PixelsOf(xcb_window_t window, uint32_t color) {
        const Picture picture = Grab(window);
        if (picture.Pixels.empty()) return -1;
        return static_cast<int>(std::count(picture.Pixels.begin(), picture.Pixels.end(), color));
    }

    // Waits until a window manager has named itself on the root window (_NET_SUPPORTING_WM_CHECK).
    bool WaitForWindowManager(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
        for (;;) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, root_, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
            const bool named = reply != nullptr && xcb_get_property_value_length(reply) > 0;
            std::free(reply);
            if (named) return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            WaitForEvents(left);
        }
    }

    // Waits for the server's next event (or the limit): what a window shows changes only with events.
    void WaitForEvents(std::chrono::milliseconds limit) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::free(event);
            return;
        }
        pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&watched, 1, static_cast<int>(limit.count()));
    }

private:
    // The bytes of a property of the window (empty when it has none).
    std::string Property(xcb_window_t window, const char* name) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr);
        if (reply == nullptr) return {};
        std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                          static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        return value;
    }

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

}  // namespace orvex::desktop::testing
