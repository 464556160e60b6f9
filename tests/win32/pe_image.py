"""A PE image (.exe, .dll) as the Windows checks read it: headers, sections, and the
addresses inside them."""
import struct

IMAGE_FILE_MACHINE_I386 = 0x14C
IMAGE_FILE_MACHINE_AMD64 = 0x8664
PE32 = 0x10B
PE32_PLUS = 0x20B
# Where the data directories start in the optional header: the export directory is the
# first of them, the import directory the second.
DATA_DIRECTORIES = {PE32: 96, PE32_PLUS: 112}
IMAGE_SCN_MEM_EXECUTE = 0x20000000


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no DOS header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        if self.magic not in DATA_DIRECTORIES:
            raise ValueError("optional header magic 0x%x is neither PE32 nor PE32+" % self.magic)
        self.export_rva, self.export_size, self.import_rva, self.import_size = struct.unpack_from(
            "<IIII", data, optional + DATA_DIRECTORIES[self.magic])
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, vsize, rva, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            flags = struct.unpack_from("<I", data, table + 40 * i + 36)[0]
            self.sections.append((name.rstrip(b"\0").decode(), rva, max(vsize, rawsize), rawptr, flags))

    def section_of(self, rva):
        for section in self.sections:
            if section[1] <= rva < section[1] + section[2]:
                return section
        raise ValueError("RVA 0x%x lies in no section" % rva)

    def offset(self, rva):
        _, start, _, raw, _ = self.section_of(rva)
        return raw + rva - start

    def u32(self, rva):
        return struct.unpack_from("<I", self.data, self.offset(rva))[0]

    def u16(self, rva):
        return struct.unpack_from("<H", self.data, self.offset(rva))[0]

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        """Each DLL the image imports from, with the functions it takes from it: names, or
        "#n" for an import by ordinal alone."""
        found = []
        if self.import_rva == 0:
            return found
        by_ordinal = 1 << (63 if self.magic == PE32_PLUS else 31)
        entry_size = 8 if self.magic == PE32_PLUS else 4
        descriptor = self.import_rva
        while True:
            lookup, _, _, name_rva, thunks = struct.unpack_from("<IIIII", self.data, self.offset(descriptor))
            if name_rva == 0:
                return found
            functions = []
            entry = lookup or thunks
            while True:
                value = struct.unpack_from("<Q" if entry_size == 8 else "<I", self.data, self.offset(entry))[0]
                if value == 0:
                    break
                # A name entry points at a two-byte hint followed by the name.
                functions.append("#%d" % (value & 0xFFFF) if value & by_ordinal else self.text(value + 2))
                entry += entry_size
            found.append((self.text(name_rva), functions))
            descriptor += 20

    def export_names(self):
        if self.export_rva == 0:
            return []
        names, names_rva = struct.unpack_from("<I4xI", self.data, self.offset(self.export_rva) + 24)
        return [self.text(self.u32(names_rva + 4 * i)) for i in range(names)]
