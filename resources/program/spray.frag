#version 330 core
in vec3 worldNormal;
in vec4 paint;
uniform vec4 ambient;
uniform vec4 lightDiffuse[4];
uniform vec4 lightDirection[4];
uniform float lightCount;
out vec4 fragColour;
void main()
{
    // Unpainted surface stays invisible; between painted and unpainted
    // vertices the coverage fades.
    float coverage = clamp(paint.a, 0.0, 1.0);
    if (coverage <= 0.0)
        discard;
    vec3 n = normalize(worldNormal);
    vec3 light = ambient.rgb;
    for (int i = 0; i < 4; ++i) {
        if (float(i) >= lightCount)
            break;
        light += lightDiffuse[i].rgb * abs(dot(n, -normalize(lightDirection[i].xyz)));
    }
    fragColour = vec4(min(paint.rgb * min(light * 1.6, vec3(1.2)), vec3(1.0)), coverage);
}
