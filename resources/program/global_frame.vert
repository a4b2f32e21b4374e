#version 330 core
// The triad: its node stands in front of the camera, turned against the
// camera's orientation, so its world space is the view space; the result is
// moved to the pixel position given as custom parameter 1.
in vec4 vertex;
uniform mat4 world;
uniform mat4 projection;
uniform vec4 viewportSize;
uniform vec4 screenPos;
void main()
{
    vec4 clip = projection * (world * vertex);
    // Pixels from the bottom-left corner; render textures come with a
    // flipped projection, whose sign tells which way is down.
    vec2 target = -1.0 + 2.0 * screenPos.xy * viewportSize.zw;
    target.y *= sign(projection[1][1]);
    clip.xy += target * clip.w;
    gl_Position = clip;
}
