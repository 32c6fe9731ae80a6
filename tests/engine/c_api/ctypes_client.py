"""Python host of the engine through ctypes: start it on a practice home made by basetool, store a
measurement and read its results back, checked against values computed here."""
import ctypes
import math
import struct
import sys


class ResultValues(ctypes.Structure):
    _fields_ = [("Surface", ctypes.c_float), ("PMax", ctypes.c_float), ("PMoy", ctypes.c_float)]


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def main(library):
    pb = ctypes.CDLL(library)
    pb.PBInit.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int32]
    pb.PBCheckDBVersion.argtypes = [ctypes.c_char_p, ctypes.c_uint8]
    pb.PBAppendRecord.argtypes = [ctypes.c_int32] * 4 + [ctypes.c_double, ctypes.c_char_p, ctypes.c_int32]
    pb.PBResult.argtypes = [ctypes.c_int32] * 3 + [ctypes.POINTER(ResultValues)]
    pb.PBGetSurfFormat.argtypes = [ctypes.c_char_p, ctypes.c_int32]
    pb.PBGetDuree.restype = ctypes.c_double
    pb.PBGetValue.restype = ctypes.c_float

    assert pb.PBGetVersionInt() == 227
    assert pb.PBCheckDBVersion(b"PELTAQOR", 1) == 1
    every_flag_bit = (1 << 10) - 1  # PBInit flags: bits 0-9 (PB_INIT_DYNAMIC ... PB_INIT_POPUP_MENUS)
    assert pb.PBInit(None, None, b"PELTAQOR", every_flag_bit) == -5

    buf = ctypes.create_string_buffer(16)
    assert pb.PBGetSurfFormat(buf, 16) == 5 and buf.value == b"%5.0f"
    pb.PBSetMesureSystem(1)
    pb.PBTranslate(0)
    assert pb.PBGetSurfFormat(buf, 16) == 5 and buf.value == b"%3.2f"

    # Posture recording on the 40 x 40 plate (10 mm): 10 images, image k loads k + 4 sensors of 90.
    cols, n = 40, 10
    frames = bytearray(cols * cols * n)
    for k in range(n):
        for i in range(k + 4):
            frames[k * cols * cols + 5 * cols + i] = 90
    ident = pb.PBAppendRecord(2, n, 25, 8, 64.0, bytes(frames), len(frames))
    assert ident > 0, ident
    assert pb.PBNbImg(ident) == n
    assert abs(pb.PBGetDuree(ident) - 0.4) < 1e-12

    max_total = 90 * (n - 1 + 4)  # the last recorded image carries the most
    for k in range(n):
        v = ResultValues()
        assert pb.PBResult(ident, k + 1, 0, ctypes.byref(v)) == 1
        count = k + 4
        area = f32(count * 10.0 * 10.0 * 0.01)
        surface = round(area)  # halves to even, as Python rounds
        assert v.Surface == f32(surface * f32(0.155)), (k, v.Surface)
        factor = f32(64.0 * 1000 * 100 / 100.0)
        assert math.isclose(v.PMax, 90 * factor / max_total, rel_tol=1e-5), (k, v.PMax)
        pmoy = 64.0 * (90 * count * 1000) / area / max_total
        assert math.isclose(v.PMoy, pmoy, rel_tol=1e-5), (k, v.PMoy, pmoy)
    summary = ResultValues()
    assert pb.PBResult(ident, n + 1, 0, ctypes.byref(summary)) == 1  # the maximum image
    assert pb.PBResult(ident, n + 2, 0, ctypes.byref(summary)) == -5
    assert pb.PBExit() == 1
    print("ctypes client: all checks passed")


if __name__ == "__main__":
    main(sys.argv[1])
