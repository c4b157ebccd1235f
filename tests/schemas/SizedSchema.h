#pragma once
// A table class whose vector a test can size, as restore would.
namespace quillory::test {

template <class Schema>
class Sized : public Schema {
public:
    using Schema::Schema;
    void records(int count)
    {
        this->allocateVector(count);
        this->reset();
    }
};

}  // namespace quillory::test
