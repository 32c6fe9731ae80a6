/*
 * Opens the bulk-pipe plate behind the BulkTransport interface, either as a real USB device
 * through libusb or as a simulated one fed by the patient model. BulkDeviceSettings::read takes
 * the [win_sl] section of the engine ini, falling back to the struct's defaults. openBulkDevice
 * then either builds the simulated device or enumerates USB devices, opens the first match and
 * claims interface 0. The UsbTransport it returns owns the handle and the libusb context and frees
 * them when destroyed.
 */
#include "bulk_transport.h"

#include <settings/ini_file.h>

#include <simulation/patient.h>

#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace pelta::engine::acquisition {

namespace {

// Accepts decimal or hex with a 0x prefix of either case, ignoring surrounding spaces: "0X1f"
// gives 31, "12" gives 12, and text that fails to parse gives `fallback`.
int hexOrDecimal(const QString& text, int fallback) {
    bool ok = false;
    const QString t = text.trimmed();
    const int v =
        t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toInt(&ok, 16) : t.toInt(&ok);
    return ok ? v : fallback;
}

// A device reached through libusb.
class UsbTransport final : public BulkTransport {
public:
    UsbTransport(libusb_context* context, libusb_device_handle* handle, uint8_t endpoint)
        : context_(context)
        , handle_(handle)
        , endpoint_(endpoint) {}
    ~UsbTransport() override {
        // Release, close, then exit: the interface belongs to the handle and the handle to the
        // context, so each is freed before its owner.
        libusb_release_interface(handle_, 0);
        libusb_close(handle_);
        libusb_exit(context_);
    }
    bool control(uint8_t request, uint16_t value, uint16_t index, uint8_t* out, int outSize) override {
        // The direction follows `out`: with a buffer it is a device-to-host read of outSize bytes,
        // and without one a host-to-device request carrying no data.
        const uint8_t type = static_cast<uint8_t>(
            static_cast<int>(LIBUSB_REQUEST_TYPE_VENDOR) | static_cast<int>(LIBUSB_RECIPIENT_DEVICE) |
            static_cast<int>(out ? LIBUSB_ENDPOINT_IN : LIBUSB_ENDPOINT_OUT));
        const int r = libusb_control_transfer(handle_, type, request, value, index, out,
                                              static_cast<uint16_t>(out ? outSize : 0), 1000);
        // A read succeeds only when exactly outSize bytes came back.
        return r >= 0 && (!out || r == outSize);
    }
    int read(uint8_t* buffer, int size, int timeoutMs) override {
        int transferred = 0;
        const int r = libusb_bulk_transfer(handle_, endpoint_, buffer, size, &transferred,
                                           static_cast<unsigned>(timeoutMs));
        // Only these two errors mean the device is gone. A timeout or any other error returns the
        // bytes transferred, possibly 0, which BulkReader drops as a short read.
        if (r == LIBUSB_ERROR_NO_DEVICE || r == LIBUSB_ERROR_IO) return -1;
        return transferred;
    }

private:
    libusb_context* context_;
    libusb_device_handle* handle_;
    uint8_t endpoint_;
};

// Frames of the patient model, one per period of the patient clock that every simulated device shares; the
// description says which matrix.
class SimulatedBulkDevice final : public BulkTransport {
public:
    // Side 64 for the large matrix, 48 otherwise; a non-positive frequency falls back to 100.
    explicit SimulatedBulkDevice(const BulkDeviceSettings& s)
        : side_(s.large ? 64 : 48)
        , vanishAfter_(s.vanishAfter)
        , patient_({side_, side_, 6.0, 6.0}, s.frequency > 0 ? s.frequency : 100, s.scene.toStdString(), 1) {}
    bool valid() const { return patient_.valid(); }

    // Everything is refused once the device is gone. Request 1 needs an out buffer of at least 8
    // bytes; it zeroes it and sets byte 5 to 1 only for side 48. Requests 1, 3, 4 and 7 succeed
    // and all others fail.
    bool control(uint8_t request, uint16_t, uint16_t, uint8_t* out, int outSize) override {
        if (gone_) return false;
        if (request == 1) {
            if (!out || outSize < 8) return false;
            std::memset(out, 0, static_cast<size_t>(outSize));
            out[5] = side_ == 48 ? 1 : 0;
        }
        return request == 1 || request == 3 || request == 4 || request == 7;
    }
    int read(uint8_t* buffer, int size, int) override {
        if (gone_) return -1;
        // With vanishAfter 3, reads 1 to 3 return frames and the fourth marks the device gone, so
        // every later call returns −1.
        if (vanishAfter_ > 0 && reads_ >= vanishAfter_) {
            gone_ = true;
            return -1;
        }
        ++reads_;
        // Each read takes the frame of the next period (the pipe delivers at the plate's own rate); a new act
        // of the patient is seen from its current moment on.
        if (patient_.refresh()) next_ = 0;
        // The next frame is the later of the one after the last delivered and the first period not
        // yet begun on the patient clock. For example, 2.345 s past the origin at 100 Hz gives
        // ceil(234.5) = 235, so a slow caller skips frames rather than falling behind.
        const double t = pelta::sim::patientSeconds();
        next_ = std::max<int64_t>(
            next_, static_cast<int64_t>(std::ceil((t - patient_.origin()) * patient_.frequency())));
        const pelta::sim::Frame frame = patient_.scene().frame(next_);
        // Sleeping until the frame's moment paces the reads at the scene frequency.
        std::this_thread::sleep_until(pelta::sim::patientMoment(patient_.timeOf(next_)));
        ++next_;
        // Copies at most `size` bytes: a larger frame is cut, and a smaller one gives a short
        // read.
        const int n = std::min<int>(size, static_cast<int>(frame.size()));
        std::memcpy(buffer, frame.data(), static_cast<size_t>(n));
        return n;
    }

private:
    int side_;
    int vanishAfter_;
    pelta::sim::SimulatedPatient patient_;
    int64_t next_ = 0;  // the next frame of the patient's scene
    int64_t reads_ = 0; // frames delivered since the opening
    bool gone_ = false;
};

} // namespace

BulkDeviceSettings BulkDeviceSettings::read(const QString& engineIni) {
    IniFile ini;
    ini.load(engineIni);
    BulkDeviceSettings s;
    const QString section = QStringLiteral("win_sl");
    // The ids and the endpoint keep their defaults when their key is missing or does not parse.
    s.vendorId =
        static_cast<uint16_t>(hexOrDecimal(ini.text(section, QStringLiteral("VendorId")), s.vendorId));
    s.productId =
        static_cast<uint16_t>(hexOrDecimal(ini.text(section, QStringLiteral("ProductId")), s.productId));
    s.endpoint =
        static_cast<uint8_t>(hexOrDecimal(ini.text(section, QStringLiteral("Endpoint")), s.endpoint));
    // Only "simulated", ignoring case and surrounding spaces, selects the simulated device.
    s.simulated = ini.text(section, QStringLiteral("Device"))
                      .trimmed()
                      .compare(QLatin1String("simulated"), Qt::CaseInsensitive) == 0;
    s.scene = ini.text(section, QStringLiteral("Scene"), s.scene).trimmed();
    s.frequency = ini.integer(section, QStringLiteral("Frequency"), s.frequency);
    s.vanishAfter = ini.integer(section, QStringLiteral("VanishAfter"), 0);
    s.large = ini.boolean(section, QStringLiteral("Large"), false);
    return s;
}

std::unique_ptr<BulkTransport> makeSimulatedBulkDevice(const BulkDeviceSettings& settings) {
    auto device = std::make_unique<SimulatedBulkDevice>(settings);
    // A patient model that cannot be built yields null, the same result as a missing real device.
    if (!device->valid()) return nullptr;
    return device;
}

std::unique_ptr<BulkTransport> openBulkDevice(const BulkDeviceSettings& settings) {
    if (settings.simulated) return makeSimulatedBulkDevice(settings);
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) return nullptr;
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(context, &list);
    libusb_device* first = nullptr;
    int count = 0;
    // Counting stops at 17 matches, and only the first match is kept for opening.
    for (ssize_t i = 0; i < n && count < 17; ++i) {
        libusb_device_descriptor d{};
        if (libusb_get_device_descriptor(list[i], &d) != 0) continue;
        if (d.idVendor != settings.vendorId || d.idProduct != settings.productId) continue;
        if (!first) first = list[i];
        ++count;
    }
    libusb_device_handle* handle = nullptr;
    if (first && libusb_open(first, &handle) != 0) handle = nullptr;
    // The list is freed whether or not the open succeeded. On each failure path the context is
    // exited before returning null.
    if (list) libusb_free_device_list(list, 1);
    if (!handle) {
        libusb_exit(context);
        return nullptr;
    }
    // Lets libusb detach a kernel driver bound to the interface when it is claimed.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    if (libusb_claim_interface(handle, 0) != 0) {
        libusb_close(handle);
        libusb_exit(context);
        return nullptr;
    }
    return std::make_unique<UsbTransport>(context, handle, settings.endpoint);
}

} // namespace pelta::engine::acquisition
