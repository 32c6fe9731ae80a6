#pragma once
#include <QString>
#include <cstdint>
#include <memory>

namespace pelta::engine::acquisition {

// The channel to the bulk-pipe plate: vendor control requests and frame reads from its bulk pipe.
// Implementations are used from one thread at a time (the reader thread or the caller's).
class BulkTransport {
public:
    virtual ~BulkTransport() = default;
    // A vendor control request (request, value, index); with `out` a device-to-host transfer of `outSize`
    // bytes.  False when the device refused it or is gone.
    virtual bool control(uint8_t request, uint16_t value, uint16_t index, uint8_t* out, int outSize) = 0;
    // Reads up to `size` bytes from the pipe into `buffer` (owned by the caller); the bytes read, or −1 when
    // the device is gone.
    virtual int read(uint8_t* buffer, int size, int timeoutMs) = 0;
};

// Where the bulk-pipe plate is found: section [win_sl] of the engine settings.
struct BulkDeviceSettings {
    uint16_t vendorId = 0x04B4;  // [win_sl] VendorId
    uint16_t productId = 0x8613; // [win_sl] ProductId
    uint8_t endpoint = 0x82;     // [win_sl] Endpoint (bulk IN)
    bool simulated = false;      // [win_sl] Device = simulated
    // [win_sl] Scene of the simulated device: "patient" (what the engine asks of the simulated patient) or a
    // pinned scene of the patient model
    QString scene = QStringLiteral("patient");
    int frequency = 100; // [win_sl] Frequency of the simulated device
    int vanishAfter = 0; // [win_sl] VanishAfter: > 0, the simulated device is gone after so many frames
    bool large = false;  // [win_sl] Large: the simulated device has the 64 × 64 matrix

    static BulkDeviceSettings read(const QString& engineIni);
};

// Counts the present devices (at most 17) and opens the first; null when there is none or it cannot be
// opened.  The caller owns the result.
std::unique_ptr<BulkTransport> openBulkDevice(const BulkDeviceSettings& settings);

// The device without hardware: frames of the patient model at its frequency.
std::unique_ptr<BulkTransport> makeSimulatedBulkDevice(const BulkDeviceSettings& settings);

} // namespace pelta::engine::acquisition
