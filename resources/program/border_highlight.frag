#version 330 core
// The mask holds the selected bodies (alpha above zero). A pixel outside the
// mask within two pixels of it takes the outline colour.
in vec2 uv;
uniform sampler2D sceneTexture;
uniform sampler2D maskTexture;
uniform vec4 texel;
uniform vec4 outline;
out vec4 fragColour;
void main()
{
    vec4 colour = texture(sceneTexture, uv);
    if (texture(maskTexture, uv).a > 0.0) {
        fragColour = colour;
        return;
    }
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (texture(maskTexture, uv + vec2(dx, dy) * texel.xy).a > 0.0) {
                fragColour = outline;
                return;
            }
        }
    }
    fragColour = colour;
}
