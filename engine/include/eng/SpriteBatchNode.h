// A container whose children are sprites of one picture, drawn together. Children of another
// picture, or nodes that are not sprites, are still drawn, one by one.
#pragma once
#include <string_view>

#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

class SpriteBatchNode : public Node {
  public:
    static constexpr size_t kDefaultCapacity = 29;
    // A batch of a loose picture; null when it is missing.
    static Ptr<SpriteBatchNode> create(std::string_view file, size_t capacity = kDefaultCapacity);
    // Null for a null texture.
    static Ptr<SpriteBatchNode> createWithTexture(Texture* texture, size_t capacity = kDefaultCapacity);

    Texture* getTexture() const { return texture_.get(); }
    // How many sprites fit before the batch grows; it doubles when more are added.
    size_t getCapacity() const { return capacity_; }
    const char* kindName() const override { return "SpriteBatchNode"; }

  protected:
    void childrenChanged() override;

  private:
    Ptr<Texture> texture_;
    size_t capacity_ = kDefaultCapacity;
};

} // namespace eng
