#pragma once

#include <cstddef>
#include <ios>
#include <streambuf>

namespace vtl::common {

// Reads bytes held elsewhere (an archive entry read into memory) in place,
// through an input stream, with seeking; the bytes must outlive it.
class MemoryReadBuffer : public std::streambuf
{
public:
    MemoryReadBuffer(const char* data, std::size_t size)
    {
        char* begin = const_cast<char*>(data);
        setg(begin, begin, begin + size);
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        off_type base = 0;
        if (direction == std::ios_base::cur)
            base = gptr() - eback();
        else if (direction == std::ios_base::end)
            base = egptr() - eback();
        return seekpos(pos_type(base + offset), which);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        const off_type offset = position;
        if (!(which & std::ios_base::in) || offset < 0 || offset > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + offset, egptr());
        return position;
    }
};

} // namespace vtl::common
